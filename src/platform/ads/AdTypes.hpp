#pragma once
// What the game and the ad networks pass each other: handles of the network's ad objects,
// banner sizes and places, load requests, rewards and the outcome of a shown video.
// Sizes are in reference px of the 1280x720 UI canvas (the mobile networks' dp).
#include <string>
#include <vector>

namespace sl {

/// A banner view made by a banner network; id 0 is none (every call on it does nothing).
struct BannerView {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(BannerView, BannerView) = default;
};
/// An interstitial made by a banner network; id 0 is none.
struct Interstitial {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Interstitial, Interstitial) = default;
};
/// The banner network's rewarded-video object (one per process); id 0 is none.
struct RewardedVideo {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(RewardedVideo, RewardedVideo) = default;
};

/// A banner size: the smart banner (full width, the network picks the height), the standard
/// 320 x 50 banner, or a given width and height.
struct AdSize {
  enum class Kind { Smart, Standard, Custom };
  Kind kind = Kind::Standard;
  int width = 320;
  int height = 50;

  static AdSize smart() { return {Kind::Smart, 0, 0}; }
  static AdSize standard() { return {Kind::Standard, 320, 50}; }
  static AdSize custom(int w, int h) { return {Kind::Custom, w, h}; }
  friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// Where on the screen a banner sits.
enum class AdPlace { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A load request. The game sends new, empty ones; the fields exist so a network (or a
/// test) can tell that nothing was set.
struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::string> testDevices;
  bool empty() const { return keywords.empty() && testDevices.empty(); }
};

/// What a rewarded video of the banner network pays, as the network reports it.
struct Reward {
  std::string type;
  double amount = 0;
};

/// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };

/// The placement the video network shows when none is named.
inline constexpr const char* kDefaultPlacement = "video";

/// "smart", "320x50" or "WxH".
std::string sizeName(const AdSize& s);
/// "top", "bottom", "top-left", ...
const char* placeName(AdPlace p);
/// "failed", "skipped", "finished".
const char* resultName(ShowResult r);

}  // namespace sl
