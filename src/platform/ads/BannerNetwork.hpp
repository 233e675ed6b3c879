#pragma once
// The banner network's client: banner views in preset places, an interstitial and the
// rewarded-video object with its reward listener. A mobile build puts the network's own
// client library behind this; the desktop game uses the built-in offline network.
// Every call comes from the game loop's thread; listeners are called back on it too.
#include <functional>
#include <string>

#include "platform/ads/AdTypes.hpp"

namespace sl {

class BannerNetwork {
 public:
  using RewardListener = std::function<void(RewardedVideo sender, const Reward& args)>;
  virtual ~BannerNetwork() = default;

  /// Starts the client with the game's application identifier.
  virtual void initialize(const std::string& appId) = 0;

  /// A new banner view for an ad unit, a size and a place; hidden until shown.
  virtual BannerView createBanner(const std::string& unitId, const AdSize& size, AdPlace place) = 0;
  /// Asks for an ad for the view. A view whose load fails shows nothing when shown.
  virtual void loadBanner(BannerView view, const AdRequest& request) = 0;
  virtual void showBanner(BannerView view) = 0;
  virtual void hideBanner(BannerView view) = 0;

  /// A new interstitial (a full-screen ad) for an ad unit; nothing loaded yet.
  virtual Interstitial createInterstitial(const std::string& unitId) = 0;
  virtual void loadInterstitial(Interstitial ad, const AdRequest& request) = 0;
  /// True when an ad is loaded and may be shown now.
  virtual bool isInterstitialLoaded(Interstitial ad) const = 0;
  /// Shows the loaded ad over the game; nothing when none is loaded.
  virtual void showInterstitial(Interstitial ad) = 0;
  /// Frees the interstitial; every later call on it does nothing.
  virtual void destroyInterstitial(Interstitial ad) = 0;

  /// The one rewarded-video object of the process (the same handle on every call).
  virtual RewardedVideo rewardedVideo() = 0;
  /// Registers a listener called when the player earned the video's reward.
  virtual void addRewardListener(RewardedVideo video, RewardListener listener) = 0;
  virtual void loadRewardedVideo(RewardedVideo video, const AdRequest& request, const std::string& unitId) = 0;
};

}  // namespace sl
