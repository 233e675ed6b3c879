#pragma once
// The network that never fills: every placement not ready, every banner empty, every
// interstitial unloaded. The game plays on with it exactly as with a network that has no
// ads to give (the "ads": "none" setting, --no-ads, engines without ads installed).
#include "platform/ads/BannerNetwork.hpp"
#include "platform/ads/VideoNetwork.hpp"

namespace sl {

class NoAds final : public BannerNetwork, public VideoNetwork {
 public:
  void initialize(const std::string&) override {}
  BannerView createBanner(const std::string&, const AdSize&, AdPlace) override { return {++made_}; }
  void loadBanner(BannerView, const AdRequest&) override {}
  void showBanner(BannerView) override {}
  void hideBanner(BannerView) override {}
  Interstitial createInterstitial(const std::string&) override { return {++made_}; }
  void loadInterstitial(Interstitial, const AdRequest&) override {}
  bool isInterstitialLoaded(Interstitial) const override { return false; }
  void showInterstitial(Interstitial) override {}
  void destroyInterstitial(Interstitial) override {}
  RewardedVideo rewardedVideo() override { return {1}; }
  void addRewardListener(RewardedVideo, RewardListener) override {}
  void loadRewardedVideo(RewardedVideo, const AdRequest&, const std::string&) override {}

  void initialize(const std::string&, bool) override {}
  bool isReady() const override { return false; }
  bool isReady(const std::string&) const override { return false; }
  void show() override {}
  /// Not ready, so the video fails at once.
  void show(const std::string&, ResultCallback onResult) override {
    if (onResult) onResult(ShowResult::Failed);
  }

 private:
  int made_ = 0;
};

}  // namespace sl
