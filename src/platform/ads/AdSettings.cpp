/*
 * Builds an AdSettings from JSON, starting from the struct's defaults and overwriting only what
 * passes its check. readAdSettings() loads the file and hands the "ads" value, or a JSON null when
 * there is none, to parseAdSettings(). The parser only collects its problems in a list, and the
 * caller adds the file name and logs them, so a bad value never stops the load.
 */
#include "platform/ads/AdSettings.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"

namespace sl {
namespace {

std::string num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

// Keeps a message short: a dump of 41 characters becomes its first 37 and three dots.
std::string shown(const nlohmann::json& j) {
  std::string s = j.dump();
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Appends to the caller's list, which must outlive it. For text() and number(), an absent key is
// no problem and leaves `out` at its default.
struct Reader {
  std::vector<std::string>& problems;

  void text(const nlohmann::json& obj, const char* key, std::string& out, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_string()) problems.push_back(at + key + ": expected a string, got " + shown(*it));
    else out = it->get<std::string>();
  }
  void number(const nlohmann::json& obj, const char* key, double& out, double lo, double hi, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    // The type is tested first because get<double>() throws on a non-number. Both bounds are
    // allowed values.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
      problems.push_back(at + key + ": expected a number from " + num(lo) + " to " + num(hi) + ", got " + shown(*it));
      return;
    }
    out = it->get<double>();
  }
  void unknownKeys(const nlohmann::json& obj, std::initializer_list<const char*> known, const std::string& at) {
    for (auto& [k, v] : obj.items()) {
      // A field named "comment" is accepted in either section, so notes in the settings raise no
      // warning.
      bool ok = k == "comment";
      for (const char* n : known) ok = ok || k == n;
      if (!ok) problems.push_back(at + k + ": unknown field (ignored)");
    }
  }
};

}  // namespace

AdSettings parseAdSettings(const nlohmann::json& ads, std::vector<std::string>& problems) {
  AdSettings s;
  if (ads.is_null()) return s;
  // "offline" needs no branch of its own, as the default network already has that name; other
  // strings turn the ads off.
  if (ads.is_string()) {
    if (ads.get<std::string>() == "none") s.network = "none";
    else if (ads.get<std::string>() != "offline") {
      problems.push_back("ads: expected \"none\", \"offline\" or an object, got " + shown(ads) + " (no ads)");
      s.network = "none";
    }
    return s;
  }
  // Unlike a mistyped string, a number, boolean or array leaves the default network on.
  if (!ads.is_object()) {
    problems.push_back("ads: expected \"none\" or an object, got " + shown(ads) + " (defaults used)");
    return s;
  }
  Reader r{problems};
  r.unknownKeys(ads, {"network", "appID", "bannerTL", "bannerCorners", "interstitialID", "videonetID", "offline"}, "ads.");
  r.text(ads, "network", s.network, "ads.");
  // Only a wrong string gets here. A network of the wrong type was reported by text() and kept the
  // default, which passes.
  if (s.network != "offline" && s.network != "none") {
    // A mistyped name turns the ads off rather than on.
    problems.push_back("ads.network: expected \"offline\" or \"none\", got \"" + s.network + "\" (no ads)");
    s.network = "none";
  }
  r.text(ads, "appID", s.appID, "ads.");
  r.text(ads, "bannerTL", s.bannerTL, "ads.");
  r.text(ads, "bannerCorners", s.bannerCorners, "ads.");
  r.text(ads, "interstitialID", s.interstitialID, "ads.");
  r.text(ads, "videonetID", s.videonetID, "ads.");
  auto off = ads.find("offline");
  if (off == ads.end()) return s;
  if (!off->is_object()) {
    problems.push_back("ads.offline: expected an object, got " + shown(*off));
    return s;
  }
  OfflineAdSettings& o = s.offline;
  const std::string at = "ads.offline.";
  constexpr double kDay = 86400;
  r.unknownKeys(*off, {"fillRate", "frequencyCapSeconds", "loadSeconds", "retrySeconds", "interstitialSeconds",
                       "interstitialCloseAfter", "videoSeconds", "videoSkipAfter", "rewardedSeconds",
                       "rewardedSkipAfter", "soundDuck"}, at);
  r.number(*off, "fillRate", o.fillRate, 0, 1, at);
  r.number(*off, "frequencyCapSeconds", o.frequencyCapSeconds, 0, kDay, at);
  r.number(*off, "loadSeconds", o.loadSeconds, 0, 600, at);
  // The retry wait and the three ad lengths start at 0.1, so zero is refused for them, while the
  // load wait, the cap and the close and skip delays may be 0.
  r.number(*off, "retrySeconds", o.retrySeconds, 0.1, kDay, at);
  r.number(*off, "interstitialSeconds", o.interstitialSeconds, 0.1, 600, at);
  r.number(*off, "interstitialCloseAfter", o.interstitialCloseAfter, 0, 600, at);
  r.number(*off, "videoSeconds", o.videoSeconds, 0.1, 600, at);
  r.number(*off, "videoSkipAfter", o.videoSkipAfter, 0, 600, at);
  r.number(*off, "rewardedSeconds", o.rewardedSeconds, 0.1, 600, at);
  r.number(*off, "rewardedSkipAfter", o.rewardedSkipAfter, 0, 600, at);
  r.number(*off, "soundDuck", o.soundDuck, 0, 1, at);
  return s;
}

AdSettings readAdSettings(const std::filesystem::path& assets) {
  const auto file = assets / "settings.json";
  std::ifstream in(file);
  if (!in) {
    log::warn(file.string(), ": not found; ads use their defaults");
    return {};
  }
  nlohmann::json doc;
  try {
    // The last two arguments make a syntax error throw, to be caught below, and let the file
    // contain comments.
    doc = nlohmann::json::parse(in, nullptr, true, true);
  } catch (const std::exception& e) {
    log::error(file.string(), ": ", e.what(), "; ads use their defaults");
    return {};
  }
  std::vector<std::string> problems;
  // is_object() comes first because doc["ads"] would throw on an array or a number. A document
  // without the section passes null, which gives the defaults with no problem reported.
  AdSettings s = parseAdSettings(doc.is_object() && doc.contains("ads") ? doc["ads"] : nlohmann::json(), problems);
  for (auto& p : problems) log::error(file.string(), ": ", p);
  return s;
}

}  // namespace sl
