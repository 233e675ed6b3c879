#pragma once
// The "ads" section of assets/settings.json: which network serves the ads, the game's
// identifiers at the networks, and the offline network's tuning.
//
//   "ads": "none"                                   no ads at all
//   "ads": {"network": "offline", "appID": "...", "bannerTL": "...", "bannerCorners": "...",
//           "interstitialID": "...", "videonetID": "...", "offline": {"fillRate": 1, ...}}
//
// A field of the wrong type or out of range is reported (file, path, value) and keeps its
// default; the rest of the section still applies. docs/ads.md lists every field.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sl {

/// How the built-in offline network behaves. Seconds are real (unscaled) seconds.
struct OfflineAdSettings {
  double fillRate = 1.0;              ///< chance 0..1 that a load request gets an ad
  double frequencyCapSeconds = 90.0;  ///< at most one interstitial or plain video this often (from launch on)
  double loadSeconds = 1.5;           ///< a request is answered this long after it is made
  double retrySeconds = 30.0;         ///< a video placement that got no ad asks again after this
  double interstitialSeconds = 6.0;   ///< an interstitial closes by itself after this
  double interstitialCloseAfter = 3.0;///< its close button appears after this
  double videoSeconds = 10.0;         ///< length of a plain (default placement) video
  double videoSkipAfter = 5.0;        ///< its skip button appears after this
  double rewardedSeconds = 15.0;      ///< length of a rewarded video
  double rewardedSkipAfter = 3.0;     ///< its skip button (no reward) appears after this
  double soundDuck = 0.25;            ///< the game's sound is lowered to this share under a full-screen ad
};

struct AdSettings {
  /// "offline" (the built-in house-ad network) or "none".
  std::string network = "offline";
  std::string appID = "stuntline-desktop-app";
  std::string bannerTL = "stuntline-banner-bottom";  ///< the bottom banner and the top-left banners
  std::string bannerCorners = "stuntline-banner-corner";  ///< shared by top-right, bottom-left, bottom-right
  std::string interstitialID = "stuntline-interstitial";
  std::string videonetID = "4021957";
  OfflineAdSettings offline;

  bool none() const { return network == "none"; }
};

/// Reads the "ads" value of a settings document; each problem is appended as "ads.PATH: reason".
AdSettings parseAdSettings(const nlohmann::json& ads, std::vector<std::string>& problems);
/// Reads assets/settings.json; problems are logged with the file's name. A missing file or
/// section gives the defaults.
AdSettings readAdSettings(const std::filesystem::path& assets);

}  // namespace sl
