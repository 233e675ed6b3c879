/*
 * Writes each ad call into one shared list of text lines and lets the caller play the ad networks'
 * side by hand. Banners and interstitials take their ids from one counter, while the rewarded
 * video has the fixed id 1. Load and show calls only leave a line, except that showing a named
 * placement also parks its callback until answer() runs it. Reward listeners stay registered, and
 * reward() can call them repeatedly.
 */
#include "platform/ads/ScriptedAds.hpp"

#include "platform/core/Engine.hpp"

namespace sl {
namespace {
// Tells only whether options were present, not which: a plain load reads "banner.load(1)", one
// with options "banner.load(1, +options)".
std::string req(const AdRequest& r) { return r.empty() ? "" : ", +options"; }
const char* yes(bool b) { return b ? "yes" : "no"; }
}  // namespace

ScriptedAds::~ScriptedAds() = default;

// services_ holds this object's own address in both network roles, which is also why the class
// cannot be copied.
void ScriptedAds::install(Engine& engine) { installAdServices(engine, &services_); }

std::vector<std::string> ScriptedAds::callsStartingWith(const std::string& prefix) const {
  std::vector<std::string> out;
  // rfind() from position 0 can match only at the start of a line, so "video.show" does not pick
  // up a line that merely contains it. An empty prefix returns all lines.
  for (auto& c : calls_)
    if (c.rfind(prefix, 0) == 0) out.push_back(c);
  return out;
}

bool ScriptedAds::answer(ShowResult result) {
  if (!pending_) return false;
  auto cb = std::move(pending_);
  // A moved-from function has no guaranteed state, so it is cleared explicitly. This happens
  // before the call because the callback may show another video, whose new callback must stay in
  // pending_.
  pending_ = nullptr;
  cb(result);
  return true;
}

void ScriptedAds::reward(const Reward& r) {
  auto listeners = listeners_;  // a listener may register another
  for (auto& l : listeners) l(RewardedVideo{1}, r);
}

void ScriptedAds::initialize(const std::string& appId) { record("banner.initialize(" + appId + ")"); }

BannerView ScriptedAds::createBanner(const std::string& unitId, const AdSize& size, AdPlace place) {
  // Counting up first makes 1 the first id; a banner followed by an interstitial gets 1 and 2.
  BannerView v{++next_};
  record("banner.create(" + unitId + ", " + sizeName(size) + ", " + placeName(place) + ") = " + std::to_string(v.id));
  return v;
}

void ScriptedAds::loadBanner(BannerView view, const AdRequest& request) {
  record("banner.load(" + std::to_string(view.id) + req(request) + ")");
}
void ScriptedAds::showBanner(BannerView view) { record("banner.show(" + std::to_string(view.id) + ")"); }
void ScriptedAds::hideBanner(BannerView view) { record("banner.hide(" + std::to_string(view.id) + ")"); }

Interstitial ScriptedAds::createInterstitial(const std::string& unitId) {
  Interstitial i{++next_};
  record("interstitial.create(" + unitId + ") = " + std::to_string(i.id));
  return i;
}
void ScriptedAds::loadInterstitial(Interstitial ad, const AdRequest& request) {
  record("interstitial.load(" + std::to_string(ad.id) + req(request) + ")");
}
bool ScriptedAds::isInterstitialLoaded(Interstitial ad) const {
  record("interstitial.loaded(" + std::to_string(ad.id) + ") = " + yes(interstitialLoaded));
  return interstitialLoaded;
}
void ScriptedAds::showInterstitial(Interstitial ad) { record("interstitial.show(" + std::to_string(ad.id) + ")"); }
void ScriptedAds::destroyInterstitial(Interstitial ad) {
  record("interstitial.destroy(" + std::to_string(ad.id) + ")");
}

RewardedVideo ScriptedAds::rewardedVideo() {
  record("rewarded.get = 1");
  return {1};
}
void ScriptedAds::addRewardListener(RewardedVideo video, RewardListener listener) {
  record("rewarded.listen(" + std::to_string(video.id) + ")");
  // An empty listener leaves its line in the record but is not stored, since reward() would throw
  // on calling it.
  if (listener) listeners_.push_back(std::move(listener));
}
void ScriptedAds::loadRewardedVideo(RewardedVideo video, const AdRequest& request, const std::string& unitId) {
  record("rewarded.load(" + std::to_string(video.id) + ", \"" + unitId + "\"" + req(request) + ")");
}

void ScriptedAds::initialize(const std::string& gameId, bool testMode) {
  record("video.initialize(" + gameId + ", test " + (testMode ? "on" : "off") + ")");
}
bool ScriptedAds::isReady() const {
  record(std::string("video.ready() = ") + yes(defaultReady));
  return defaultReady;
}
bool ScriptedAds::isReady(const std::string& placement) const {
  auto it = placementReady.find(placement);
  // Looks up with find() because this const query must not insert the placement; the end test has
  // to come before the value is read.
  const bool ready = it != placementReady.end() && it->second;
  record("video.ready(" + placement + ") = " + yes(ready));
  return ready;
}
void ScriptedAds::show() { record("video.show()"); }
void ScriptedAds::show(const std::string& placement, ResultCallback onResult) {
  record("video.show(" + placement + ")");
  pending_ = std::move(onResult);
}

}  // namespace sl
