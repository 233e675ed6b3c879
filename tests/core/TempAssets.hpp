/*
 * Makes a uniquely named folder with empty scenes and prefabs subfolders, and deletes it with
 * everything inside on destruction.
 */
#pragma once
// A throwaway assets folder for tests that load scene files.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sltest {

class TempAssets {
 public:
  TempAssets() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl-assets-XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs tmpl's own buffer.
    root_ = mkdtemp(tmpl.data());
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "prefabs");
  }
  ~TempAssets() { std::filesystem::remove_all(root_); }
  void write(const std::string& relative, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so a load can follow at once.
    std::ofstream(root_ / relative) << text;
  }
  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
};

}  // namespace sltest
