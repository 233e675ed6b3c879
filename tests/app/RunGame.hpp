#pragma once
// Runs the game binary and collects its exit code and stderr; the stderr file lives in the
// caller's own temporary folder, so tests can run side by side.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace sltest {

struct Outcome {
  int code;         // exit code; 128 + N for a signal N (134: an abort)
  std::string err;  // everything written to stderr
};

inline Outcome runGame(const std::string& args, const std::filesystem::path& scratch) {
  auto errFile = scratch / "stderr.txt";
  std::string cmd = std::string(SL_GAME_BINARY) + " " + args + " 2>'" + errFile.string() + "' >/dev/null";
  int rc = std::system(cmd.c_str());
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : WIFSIGNALED(rc) ? 128 + WTERMSIG(rc) : -1;
  return {code, ss.str()};
}

}  // namespace sltest
