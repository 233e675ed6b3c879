#pragma once
// A temporary folder of the test's own (made with mkdtemp, removed at the end), so tests run
// side by side under ctest -j never share a file.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace sltest {

class TempDir {
 public:
  explicit TempDir(const char* prefix = "sl-test") {
    std::string tmpl = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& p) const { return path_ / p; }

 private:
  std::filesystem::path path_;
};

}  // namespace sltest
