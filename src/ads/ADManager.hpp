#pragma once
// The ads facade: the one object that outlives scene loads. Every ad the game shows goes
// through it: the bottom banner (and eight more banner views that scene buttons may show),
// the full-screen ad of gameplay moments, the exit ad and rewarded videos for coins. The
// networks behind it are the engine's ad services (src/platform/ads); its identifiers are
// the "ads" settings of assets/settings.json.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ads/AdSettings.hpp"
#include "platform/ads/AdTypes.hpp"
#include "platform/core/Behaviour.hpp"

namespace sl {
class BannerNetwork;
class VideoNetwork;
}  // namespace sl

class ADManager : public sl::Behaviour {
 public:
  /// The recorded facade. With none recorded (or the recorded one gone) it looks for an
  /// active facade, records it and keeps its object across scene loads; nullptr when there is
  /// none anywhere, and callers then skip their ad call.
  static ADManager* Instance();

  // The network's ad objects, made once at start.
  sl::RewardedVideo rewardBasedVideo;
  sl::Interstitial interstitial;
  sl::BannerView bannerViewSmart;
  sl::BannerView bannerViewTopLeft, bannerViewTopRight, bannerViewBottomLeft, bannerViewBottomRight;
  sl::BannerView bannerViewTopLeftLarge, bannerViewTopRightLarge, bannerViewBottomLeftLarge, bannerViewBottomRightLarge;

  // Identifiers, set from the settings at start (the bottom banner uses bannerTL).
  std::string bannerTL, bannerTR, bannerBL, bannerBR;
  std::string interstitialID;
  std::string rewardedVideoID;  // empty: the banner network's own rewarded video is only ever loaded
  std::string videonetID;
  /// Size of the large corner banners, read when the views are made.
  int32_t largeBannerWidth = 280;
  int32_t largeBannerHeight = 250;

  void awake() override;
  void start() override;

  void ShowBannerSmart();
  void HideBannerSmart();
  void ShowBannerTopLeft();
  void ShowBannerTopRight();
  void ShowBannerBottomLeft();
  void ShowBannerBottomRight();
  void HideBannerTopLeft();
  void HideBannerTopRight();
  void HideBannerBottomLeft();
  void HideBannerBottomRight();
  void ShowBannerTopLeftLarge();
  void ShowBannerTopRightLarge();
  void ShowBannerBottomLeftLarge();
  void ShowBannerBottomRightLarge();
  void HideBannerTopLeftLarge();
  void HideBannerTopRightLarge();
  void HideBannerBottomLeftLarge();
  void HideBannerBottomRightLarge();

  /// Loads the interstitial again with a new empty request.
  void RequestInterstitial();
  /// Shows the interstitial if one is loaded, then asks for two more loads.
  void ShowInterstitial();
  void DestroyInterstitial();
  /// Loads the banner network's rewarded video with rewardedVideoID.
  void RequestRewardBasedVideo();

  /// The full-screen ad of a gameplay moment: the video network's default placement when it
  /// is ready, else the interstitial.
  void GamePlay();
  /// The exit ad: the default placement when it is ready, else nothing. Nobody waits for it.
  void Exit();
  void BackPress();
  /// Offers a rewarded video from "rewardedVideo"; nothing when it is not ready.
  void ShowRewarded();
  /// The banner network's reward: 500 more under the saved "TotalCoin".
  void HandleRewardBasedVideoRewarded(sl::RewardedVideo sender, const sl::Reward& args);
  /// The rewarded video's outcome: finished raises MenuManager2::rewardedvideo; nothing else does.
  void RewardedVideoEvent(sl::ShowResult result);

  void InitilizeBannernet();
  void InitilizeVideonet();

  static void describe(sl::TypeBuilder<ADManager>& t);

 protected:
  static inline sl::Ref<ADManager> _instance;

 private:
  sl::BannerNetwork& bannerNet() const;
  sl::VideoNetwork& videoNet() const;
  /// True for the recorded facade; a duplicate takes no part after its creation.
  bool recorded() const;
  void show(sl::BannerView v);
  void hide(sl::BannerView v);

  // Facades that have woken, for Instance's search (entries go when their objects do).
  static inline std::vector<sl::Ref<ADManager>> woken_;
  sl::AdSettings settings_;
};
