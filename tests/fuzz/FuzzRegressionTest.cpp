// Every input the fuzzers ever crashed on (tests/fuzz/crashes/) and the whole corpus
// (tests/fuzz/corpus/) replayed through the loaders: each one must come back, quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.hpp"

namespace {

namespace fs = std::filesystem;

fs::path fuzzDir() { return fs::path(SL_SOURCE_ASSETS).parent_path() / "tests" / "fuzz"; }

std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::string slurp(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Target = int (*)(const std::uint8_t*, std::size_t);

// Replays every file; returns how many were replayed.
size_t replay(const fs::path& dir, Target target) {
  size_t n = 0;
  for (auto& f : filesIn(dir)) {
    std::string bytes = slurp(f);
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << f;
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A generous bound even under the sanitizers: the hangs this guards against never end.
    EXPECT_LT(s, 20.0) << f << " took " << s << " s";
    ++n;
  }
  return n;
}

struct Case {
  const char* name;
  const char* folder;
  Target target;
};

class FuzzReplay : public ::testing::TestWithParam<Case> {};

TEST_P(FuzzReplay, EveryKeptInputLoadsOrIsRefused) {
  const Case& c = GetParam();
  size_t crashes = replay(fuzzDir() / "crashes" / c.folder, c.target);
  size_t corpus = replay(fuzzDir() / "corpus" / c.folder, c.target);
  EXPECT_GT(corpus, 0u) << "the corpus of " << c.folder << " is missing";
  EXPECT_GT(crashes, 0u) << "the crash cases of " << c.folder << " are missing";
}

INSTANTIATE_TEST_SUITE_P(Loaders, FuzzReplay,
                         ::testing::Values(Case{"SceneFiles", "scene", &sltest::fuzzSceneFile},
                                           Case{"InputScripts", "input", &sltest::fuzzInputScript}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
