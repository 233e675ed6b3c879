/*
 * Looks up a named link in settings.json, checks the address and hands it to a browser. openLink
 * drives the other two functions in a fixed order: linkAddress reads the file anew on each call,
 * isSafeWebAddress judges what it found, and only an accepted address reaches the page or the
 * opener process.
 */
#include "platform/app/WebLinks.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"

#ifndef __EMSCRIPTEN__
extern char** environ;
#endif

namespace sl {

bool isSafeWebAddress(std::string_view url) {
  std::string_view rest;
  if (url.substr(0, 8) == "https://") rest = url.substr(8);
  else if (url.substr(0, 7) == "http://") rest = url.substr(7);
  else return false;
  if (rest.empty() || rest[0] == '/' || rest[0] == '-' || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>') return false;
  // The host ends at the first /, ? or #, or at the end of the text if there is none, so an @
  // further along in a path or query is accepted.
  size_t hostEnd = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, hostEnd);
  if (host.empty() || host.find('@') != std::string_view::npos) return false;  // no user:password@ tricks
  return true;
}

std::string linkAddress(const std::filesystem::path& assets, std::string_view name) {
  std::ifstream in(assets / "settings.json");
  if (!in) return {};
  try {
    // The last two arguments make a syntax error throw and let the file contain comments. A
    // missing "links" throws as well, and both end in the catch below with an empty result.
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    auto& links = doc.at("links");
    auto it = links.find(std::string(name));
    if (it != links.end() && it->is_string()) return it->get<std::string>();
  } catch (const std::exception& e) {
    log::error("settings.json: ", e.what());
  }
  return {};
}

bool openLink(const std::filesystem::path& assets, std::string_view name) {
  std::string url = linkAddress(assets, name);
  if (url.empty()) {
    log::warn("no web link \"", name, "\" in settings.json");
    return false;
  }
  if (!isSafeWebAddress(url)) {
    log::warn("refusing to open link \"", name, "\": not a plain http(s) address");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the page opens it in a new tab that gets no handle on the game's page.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
#else
  const char* opener = std::getenv("SL_URL_OPENER");
  std::string prog = opener && *opener ? opener : "xdg-open";
  // posix_spawnp wants writable char pointers, hence data() on strings that outlive the call. The
  // address is a single argument, so no character in it is read as shell syntax.
  char* argv[] = {prog.data(), url.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) {
    log::warn("could not start ", prog, " to open ", url);
    return false;
  }
  int status = 0;
  // Blocks the caller until the opener exits; only a normal exit with status 0 counts as opened.
  waitpid(pid, &status, 0);  // xdg-open hands the address to the browser and returns
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

}  // namespace sl
