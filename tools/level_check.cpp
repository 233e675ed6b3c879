// Plays every stored ride (assets/rides/levelNN.txt) in the game binary, headless:
// `stuntline --headless --level N --input assets/rides/levelNN.txt`, and prints a table:
// finished, coins, fails, time, flips, the task kind, whether the task is met, its target,
// and the level checks of every level file. Exit code 1 when a ride or a level falls short.
//   level_check [LEVEL...] [--game PATH]   (default: the stuntline next to this tool's folder)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levels/GameRun.hpp"
#include "levels/RideBot.hpp"
#include "results/TaskKinds.hpp"
#include "track/LevelCheck.hpp"
#include "track/LevelFile.hpp"

namespace {

std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  if (!in) return {};
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path assets = ridebot::sourceAssets();
  std::string game = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "stuntline").string();
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--game" && i + 1 < argc) game = argv[++i];
    else levels.push_back(std::atoi(argv[i]));
  }
  if (levels.empty())
    for (int n = 0; n < 30; ++n) levels.push_back(n);
  std::vector<int> targets = results::targetTimes(assets);

  int bad = 0;
  std::printf("%-5s %-9s %-5s %-5s %-5s %-7s %-6s %-15s %-5s %s\n", "level", "length m", "done", "coins", "fails",
              "time s", "flips", "task", "met", "target");
  for (int n : levels) {
    char nn[8];
    std::snprintf(nn, sizeof nn, "%02d", n);
    std::string file = std::string("levels/level") + nn + ".json";
    std::string text = readText(assets / file);
    if (text.empty()) {
      std::printf("%-5d no level file\n", n);
      continue;
    }
    float length = 0;
    try {
      level::LevelData d = level::parseLevel(text, file);
      length = d.finishX - d.startX;
      for (auto& p : level::checkData(d)) {
        std::printf("      %s\n", p.c_str());
        ++bad;
      }
    } catch (const level::LevelError& e) {
      std::printf("%-5d %s\n", n, e.what());
      ++bad;
      continue;
    }
    std::filesystem::path ridePath = assets / "rides" / (std::string("level") + nn + ".txt");
    std::string ride = readText(ridePath);
    if (ride.empty()) {
      std::printf("%-5d %-9.0f no stored ride\n", n, length);
      ++bad;
      continue;
    }
    gamerun::Outcome r = gamerun::play(game, n, ridePath, gamerun::framesFor(ride));
    if (!r.ran) {
      std::printf("%-5d %-9.0f the game did not run: %s\n", n, length, r.error.c_str());
      ++bad;
      continue;
    }
    auto kind = results::taskKind(n);
    bool met = false;
    std::string target = "-";
    if (kind) {
      int entry = results::targetEntry(*kind);
      if (*kind == results::TaskKind::NoCrash) met = r.finished && r.fails == 0;
      else if (*kind == results::TaskKind::Backflip) { met = r.finished && r.flips >= 2; target = ">= 2 flips"; }
      else if (entry >= 0 && entry < int(targets.size())) {
        float t = float(targets[size_t(entry)]);
        met = r.finished && r.tmer <= t;
        target = std::to_string(targets[size_t(entry)]) + " s";
        // A timed level so short that a slow ride meets the target anyway sets no task.
        if (r.tmer < 0.75f * t) target += " (ride under 75% of it: too short)";
      }
    }
    bool ok = r.finished && r.coins == 3 && r.fails == 0 && met;
    if (!ok) ++bad;
    std::printf("%-5d %-9.0f %-5s %-5d %-5d %-7.2f %-6d %-15s %-5s %s%s\n", n, length, r.finished ? "yes" : "NO", r.coins,
                r.fails, r.tmer, r.flips, kind ? results::taskKindName(*kind) : "-", met ? "yes" : "NO", target.c_str(),
                ok ? "" : "   <- falls short");
  }
  std::printf("%s\n", bad ? "some levels fall short" : "every level checked finishes with 3 coins, no fail, task met");
  return bad ? 1 : 0;
}
