#pragma once
// A test double of both ad clients: it records every call, in order, as one line
// ("banner.create(unit-a, smart, bottom) = 1", "video.ready(rewardedVideo) = no"), answers
// readiness as the test sets it, and holds the result callback of a shown video until the
// test answers it. Requests that carry options are recorded with "+options".
#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdServices.hpp"
#include "platform/ads/BannerNetwork.hpp"
#include "platform/ads/VideoNetwork.hpp"

namespace sl {

class ScriptedAds final : public BannerNetwork, public VideoNetwork {
 public:
  ScriptedAds() = default;
  ~ScriptedAds() override;
  ScriptedAds(const ScriptedAds&) = delete;
  ScriptedAds& operator=(const ScriptedAds&) = delete;

  /// Makes this double the engine's ad networks; it must outlive the engine.
  void install(Engine& engine);

  // What the test sets.
  bool interstitialLoaded = false;  ///< every interstitial answers this
  bool defaultReady = false;        ///< the default placement
  std::map<std::string, bool> placementReady;  ///< named placements (absent: not ready)

  // What the test reads.
  const std::vector<std::string>& calls() const { return calls_; }
  /// The recorded calls that start with `prefix`.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const;
  void clearCalls() { calls_.clear(); }
  /// True while a named-placement video is shown and waits for its result.
  bool showing() const { return bool(pending_); }
  /// Ends the shown video with `result` (its callback runs now); false when none is shown.
  bool answer(ShowResult result);
  /// The banner network's rewarded video pays out: every listener is called.
  void reward(const Reward& r = {"coins", 10});
  /// How many reward listeners are registered.
  size_t rewardListeners() const { return listeners_.size(); }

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
  RewardedVideo rewardedVideo() override;
  void addRewardListener(RewardedVideo video, RewardListener listener) override;
  void loadRewardedVideo(RewardedVideo video, const AdRequest& request, const std::string& unitId) override;

  // VideoNetwork
  void initialize(const std::string& gameId, bool testMode) override;
  bool isReady() const override;
  bool isReady(const std::string& placement) const override;
  void show() override;
  void show(const std::string& placement, ResultCallback onResult) override;

 private:
  void record(std::string line) const { calls_.push_back(std::move(line)); }
  mutable std::vector<std::string> calls_;
  std::vector<RewardListener> listeners_;
  ResultCallback pending_;
  int next_ = 0;
  AdServices services_{this, this};
};

}  // namespace sl
