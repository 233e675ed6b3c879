#pragma once
// The built-in offline ad network, the default on desktop: it serves house ads for the
// game's own modes and bikes behind both client interfaces, drawn by the game's UI.
//
// - Every load request is answered loadSeconds later; it gets an ad with the chance
//   fillRate. A video placement that got none asks again after retrySeconds.
// - Banners are drawn in their places and sizes while shown and loaded, never over a
//   riding control (a button held to play, one with onPress or onRelease): the smart banner
//   narrows to the free span between them, a fixed-size banner that would cover one is left out.
// - An interstitial, a plain video and a rewarded video are drawn over the whole screen with
//   a countdown; the close or skip button comes up after a few seconds. Skipping a video
//   before its end gives skipped, watching to the end gives finished (it then closes by itself).
// - While a full-screen ad is up it takes every pointer and the keyboard, and the game's
//   sound is lowered to soundDuck.
// - Interstitials and plain videos come at most once every frequencyCapSeconds, counted
//   from launch and from the start of the last full-screen ad of any kind; rewarded videos,
//   which the player asks for, are not held back by it.
// Time is the network's own clock of real seconds, advanced by tick().
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/AdServices.hpp"
#include "platform/ads/AdSettings.hpp"
#include "platform/ads/BannerNetwork.hpp"
#include "platform/ads/VideoNetwork.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiTypes.hpp"

namespace sl {

class Engine;

class OfflineAds final : public BannerNetwork, public VideoNetwork, public UiOverlay {
 public:
  /// What is on the whole screen.
  enum class FullScreen { None, Interstitial, Video, Rewarded };
  /// The placement "rewardedVideo" shows rewarded videos; every other placement plain ones.
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  /// Names of the full-screen ad's button for scripted clicks.
  static constexpr const char* kSkipButton = "AdSkip";
  static constexpr const char* kCloseButton = "AdClose";

  explicit OfflineAds(OfflineAdSettings settings, unsigned long long seed = 1);
  ~OfflineAds() override;
  OfflineAds(const OfflineAds&) = delete;
  OfflineAds& operator=(const OfflineAds&) = delete;

  /// Makes a network the engine's ads (both clients and the UI overlay) and ticks it after
  /// every frame with the frame's real time. The engine's hooks keep it alive.
  static std::shared_ptr<OfflineAds> install(Engine& engine, OfflineAdSettings settings, unsigned long long seed);

  /// Advances the network's clock by real seconds: answers loads, runs the ad on screen and
  /// calls its result back when it ends.
  void tick(double realSeconds);

  // What is on screen (tests, tools).
  FullScreen fullScreen() const { return showing_.kind; }
  /// Whole seconds left of the full-screen ad, as its countdown shows them (0 with none).
  int countdown() const;
  /// True when the full-screen ad's close or skip button is up.
  bool skippable() const;
  /// Closes or skips the full-screen ad, as its button does; false when none is up or its
  /// button is not up yet.
  bool skip();
  /// True when the view is shown, loaded and drawn in the latest layout.
  bool bannerDrawn(BannerView view) const;
  /// Where the view was drawn in the latest layout (zero size when it was not).
  UiBox bannerBox(BannerView view) const;
  /// Where the full-screen ad's button was in the latest layout (zero size when it is not up).
  UiBox skipButtonBox() const { return skipBox_; }
  double clock() const { return clock_; }

  // BannerNetwork
  void initialize(const std::string& appId) override;
  BannerView createBanner(const std::string& unitId, const AdSize& size, AdPlace place) override;
  void loadBanner(BannerView view, const AdRequest& request) override;
  void showBanner(BannerView view) override;
  void hideBanner(BannerView view) override;
  Interstitial createInterstitial(const std::string& unitId) override;
  void loadInterstitial(Interstitial ad, const AdRequest& request) override;
  bool isInterstitialLoaded(Interstitial ad) const override;
  void showInterstitial(Interstitial ad) override;
  void destroyInterstitial(Interstitial ad) override;
  RewardedVideo rewardedVideo() override { return {1}; }
  void addRewardListener(RewardedVideo video, RewardListener listener) override;
  void loadRewardedVideo(RewardedVideo video, const AdRequest& request, const std::string& unitId) override;

  // VideoNetwork
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady() const override { return isReady(kDefaultPlacement); }
  bool isReady(const std::string& placement) const override;
  void show() override;
  void show(const std::string& placement, ResultCallback onResult) override;

  // UiOverlay
  void layoutOver(const gfx::UiCanvas& canvas, const std::vector<UiControl*>& controls, UiDrawBuilder* out) override;
  bool pointerDown(int finger, glm::vec2 p) override;
  void pointerUp(int finger, glm::vec2 p) override;
  bool modal() const override { return showing_.kind != FullScreen::None; }
  bool clickNamed(const std::string& name) override;

 private:
  enum class Load { Empty, Loading, Loaded, Destroyed };
  struct Banner {
    std::string unit;
    AdSize size;
    AdPlace place;
    Load state = Load::Empty;
    double readyAt = 0;
    bool shown = false;
    UiBox drawn;  // latest layout; zero size when not drawn
  };
  struct Inter {
    std::string unit;
    Load state = Load::Empty;
    double readyAt = 0;
  };
  struct Placement {
    std::string name;
    Load state = Load::Empty;
    double readyAt = 0;
  };
  struct Showing {
    FullScreen kind = FullScreen::None;
    double elapsed = 0;
    double length = 0;
    double skipAfter = 0;
    int creative = 0;
    std::string placement;  // videos: the placement that reloads afterwards
    ResultCallback onResult;
  };

  bool fills();
  bool capped() const { return clock_ - lastFullScreen_ < settings_.frequencyCapSeconds; }
  Placement* placement(const std::string& name);
  const Placement* placement(const std::string& name) const;
  void begin(FullScreen kind, double length, double skipAfter, std::string placementName, ResultCallback cb);
  void end(ShowResult result);
  Banner* banner(BannerView v);
  const Banner* banner(BannerView v) const;
  Inter* inter(Interstitial i);
  const Inter* inter(Interstitial i) const;
  int creativeFor(int seed) const;
  // Drawing (OfflineAdsView.cpp).
  void layoutBanners(const gfx::UiCanvas& canvas, const std::vector<UiControl*>& controls, UiDrawBuilder* out);
  void layoutFullScreen(const gfx::UiCanvas& canvas, UiDrawBuilder* out);

  OfflineAdSettings settings_;
  std::mt19937_64 rng_;
  Engine* engine_ = nullptr;  // set by install: keys, sound
  AdServices services_{this, this};
  double clock_ = 0;
  double lastFullScreen_ = 0;  // launch counts as the last one: the cap holds from the start
  bool bannerReady_ = false;
  bool videoReady_ = false;
  std::vector<Banner> banners_;
  std::vector<Inter> inters_;
  std::vector<Placement> placements_;
  std::vector<RewardListener> rewardListeners_;
  std::vector<ResultCallback> failedLater_;
  Showing showing_;
  float volumeBefore_ = -1;  // master volume before the ad lowered it; < 0 when not lowered
  std::vector<int> fingersOnSkip_;
  std::vector<int> fingersTaken_;
  UiBox skipBox_;
};

}  // namespace sl
