#include "platform/ads/OfflineAds.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"

namespace sl {

OfflineAds::OfflineAds(OfflineAdSettings settings, unsigned long long seed) : settings_(settings), rng_(seed) {
  placements_.push_back({kDefaultPlacement});
  placements_.push_back({kRewardedPlacement});
}

// The engine's hooks own an installed network and end after everything else of the engine,
// its services included, so there is nothing left to unregister from.
OfflineAds::~OfflineAds() = default;

std::shared_ptr<OfflineAds> OfflineAds::install(Engine& engine, OfflineAdSettings settings, unsigned long long seed) {
  auto net = std::make_shared<OfflineAds>(settings, seed);
  net->engine_ = &engine;
  installAdServices(engine, &net->services_);
  engine.setService<UiOverlay>(net.get());
  // The hook holds the network: the engine ends its hooks after its scene, so nothing of the
  // scene can call a network that is gone.
  engine.afterFrameHooks.push_back([net](Engine& e) { net->tick(e.time().unscaledDeltaTime()); });
  return net;
}

bool OfflineAds::fills() {
  if (settings_.fillRate <= 0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings_.fillRate;
}

void OfflineAds::tick(double realSeconds) {
  clock_ += std::max(0.0, realSeconds);
  for (auto& b : banners_)
    if (b.state == Load::Loading && clock_ >= b.readyAt) b.state = fills() ? Load::Loaded : Load::Empty;
  for (auto& i : inters_)
    if (i.state == Load::Loading && clock_ >= i.readyAt) i.state = fills() ? Load::Loaded : Load::Empty;
  for (auto& p : placements_) {
    if (p.state != Load::Loading || clock_ < p.readyAt) continue;
    if (fills()) {
      p.state = Load::Loaded;
    } else {
      p.readyAt = clock_ + settings_.retrySeconds;  // no ad this time: the client asks again later
    }
  }
  // Results are called back after the state is settled, so a callback may show the next ad.
  if (!failedLater_.empty()) {
    auto failed = std::move(failedLater_);
    failedLater_.clear();
    for (auto& cb : failed)
      if (cb) cb(ShowResult::Failed);
  }
  if (showing_.kind != FullScreen::None) {
    showing_.elapsed += std::max(0.0, realSeconds);
    if (showing_.elapsed >= showing_.length) end(ShowResult::Finished);
  }
}

int OfflineAds::countdown() const {
  if (showing_.kind == FullScreen::None) return 0;
  return int(std::ceil(std::max(0.0, showing_.length - showing_.elapsed) - 1e-9));
}

bool OfflineAds::skippable() const {
  return showing_.kind != FullScreen::None && showing_.elapsed >= showing_.skipAfter;
}

bool OfflineAds::skip() {
  if (!skippable()) return false;
  // Closing an interstitial is its normal end; leaving a video early skips it.
  end(showing_.kind == FullScreen::Interstitial ? ShowResult::Finished : ShowResult::Skipped);
  return true;
}

void OfflineAds::begin(FullScreen kind, double length, double skipAfter, std::string placementName,
                       ResultCallback cb) {
  showing_ = {};
  showing_.kind = kind;
  showing_.length = length;
  showing_.skipAfter = std::min(skipAfter, length);
  showing_.placement = std::move(placementName);
  showing_.onResult = std::move(cb);
  showing_.creative = creativeFor(int(clock_ / 7.0) + int(kind));
  lastFullScreen_ = clock_;
  if (engine_) {
    engine_->input().setKeysCaptured(true);
    if (auto* audio = engine_->service<AudioDevice>(); audio && volumeBefore_ < 0) {
      volumeBefore_ = audio->masterVolume();
      audio->setMasterVolume(volumeBefore_ * float(settings_.soundDuck));
    }
  }
}

void OfflineAds::end(ShowResult result) {
  Showing was = std::move(showing_);
  showing_ = {};
  fingersOnSkip_.clear();
  skipBox_ = {};
  if (engine_) {
    engine_->input().setKeysCaptured(false);
    if (auto* audio = engine_->service<AudioDevice>(); audio && volumeBefore_ >= 0) audio->setMasterVolume(volumeBefore_);
  }
  volumeBefore_ = -1;
  // A shown video is used up; the placement loads the next one.
  if (Placement* p = placement(was.placement)) {
    p->state = Load::Loading;
    p->readyAt = clock_ + settings_.loadSeconds;
  }
  if (was.onResult) was.onResult(result);
}

// Banner network.

void OfflineAds::initialize(const std::string& appId) {
  if (appId.empty()) log::warn("ads: the banner network needs an application identifier; no banners");
  bannerReady_ = bannerReady_ || !appId.empty();
}

OfflineAds::Banner* OfflineAds::banner(BannerView v) {
  return v.id >= 1 && size_t(v.id) <= banners_.size() ? &banners_[size_t(v.id - 1)] : nullptr;
}
const OfflineAds::Banner* OfflineAds::banner(BannerView v) const {
  return v.id >= 1 && size_t(v.id) <= banners_.size() ? &banners_[size_t(v.id - 1)] : nullptr;
}
OfflineAds::Inter* OfflineAds::inter(Interstitial i) {
  return i.id >= 1 && size_t(i.id) <= inters_.size() ? &inters_[size_t(i.id - 1)] : nullptr;
}
const OfflineAds::Inter* OfflineAds::inter(Interstitial i) const {
  return i.id >= 1 && size_t(i.id) <= inters_.size() ? &inters_[size_t(i.id - 1)] : nullptr;
}

BannerView OfflineAds::createBanner(const std::string& unitId, const AdSize& size, AdPlace place) {
  AdSize s = size;
  if (s.kind == AdSize::Kind::Custom) {
    s.width = std::clamp(s.width, 1, 4096);
    s.height = std::clamp(s.height, 1, 4096);
  }
  banners_.push_back({unitId, s, place});
  return {int(banners_.size())};
}

void OfflineAds::loadBanner(BannerView view, const AdRequest&) {
  Banner* b = banner(view);
  if (!b || b->state == Load::Loading) return;
  if (!bannerReady_ || b->unit.empty()) {
    b->state = Load::Empty;  // a real client fails such a request too
    return;
  }
  b->state = Load::Loading;
  b->readyAt = clock_ + settings_.loadSeconds;
}

void OfflineAds::showBanner(BannerView view) {
  if (Banner* b = banner(view)) b->shown = true;
}

void OfflineAds::hideBanner(BannerView view) {
  if (Banner* b = banner(view)) b->shown = false;
}

bool OfflineAds::bannerDrawn(BannerView view) const {
  const Banner* b = banner(view);
  return b && b->drawn.size.x > 0;
}

UiBox OfflineAds::bannerBox(BannerView view) const {
  const Banner* b = banner(view);
  return b ? b->drawn : UiBox{};
}

Interstitial OfflineAds::createInterstitial(const std::string& unitId) {
  inters_.push_back({unitId});
  return {int(inters_.size())};
}

void OfflineAds::loadInterstitial(Interstitial ad, const AdRequest&) {
  Inter* i = inter(ad);
  // One ad at a time: a request while one is loading or loaded changes nothing.
  if (!i || i->state != Load::Empty) return;
  if (!bannerReady_ || i->unit.empty()) return;
  i->state = Load::Loading;
  i->readyAt = clock_ + settings_.loadSeconds;
}

bool OfflineAds::isInterstitialLoaded(Interstitial ad) const {
  const Inter* i = inter(ad);
  return i && i->state == Load::Loaded && !modal() && !capped();
}

void OfflineAds::showInterstitial(Interstitial ad) {
  if (!isInterstitialLoaded(ad)) return;
  inter(ad)->state = Load::Empty;
  begin(FullScreen::Interstitial, settings_.interstitialSeconds, settings_.interstitialCloseAfter, "", nullptr);
}

void OfflineAds::destroyInterstitial(Interstitial ad) {
  if (Inter* i = inter(ad)) i->state = Load::Destroyed;
}

void OfflineAds::addRewardListener(RewardedVideo video, RewardListener listener) {
  if (video.id == 1 && listener) rewardListeners_.push_back(std::move(listener));
}

void OfflineAds::loadRewardedVideo(RewardedVideo, const AdRequest&, const std::string& unitId) {
  // The house network has no rewarded videos of the banner kind: its rewarded videos come
  // through the video placement. A request is answered with no ad, as a real network answers
  // an unknown or empty unit.
  if (unitId.empty()) log::debug("ads: banner-network rewarded video requested without a unit; no ad");
}

// Video network.

void OfflineAds::initialize(const std::string& gameId, bool) {
  if (gameId.empty()) {
    log::warn("ads: the video network needs a game identifier; no videos");
    return;
  }
  if (videoReady_) return;
  videoReady_ = true;
  for (auto& p : placements_) {
    p.state = Load::Loading;
    p.readyAt = clock_ + settings_.loadSeconds;
  }
}

OfflineAds::Placement* OfflineAds::placement(const std::string& name) {
  for (auto& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}
const OfflineAds::Placement* OfflineAds::placement(const std::string& name) const {
  for (auto& p : placements_)
    if (p.name == name) return &p;
  return nullptr;
}

bool OfflineAds::isReady(const std::string& name) const {
  const Placement* p = placement(name);
  if (!videoReady_ || !p || p->state != Load::Loaded || modal()) return false;
  return name == kRewardedPlacement || !capped();
}

void OfflineAds::show() {
  if (!isReady()) return;
  placement(kDefaultPlacement)->state = Load::Empty;
  begin(FullScreen::Video, settings_.videoSeconds, settings_.videoSkipAfter, kDefaultPlacement, nullptr);
}

void OfflineAds::show(const std::string& name, ResultCallback onResult) {
  if (!isReady(name)) {
    failedLater_.push_back(std::move(onResult));
    return;
  }
  placement(name)->state = Load::Empty;
  if (name == kRewardedPlacement)
    begin(FullScreen::Rewarded, settings_.rewardedSeconds, settings_.rewardedSkipAfter, name, std::move(onResult));
  else
    begin(FullScreen::Video, settings_.videoSeconds, settings_.videoSkipAfter, name, std::move(onResult));
}

// Pointers.

bool OfflineAds::pointerDown(int finger, glm::vec2 p) {
  if (modal()) {
    fingersTaken_.push_back(finger);
    if (skippable() && skipBox_.contains(p)) fingersOnSkip_.push_back(finger);
    return true;
  }
  for (auto& b : banners_)
    if (b.drawn.size.x > 0 && b.drawn.contains(p)) {
      fingersTaken_.push_back(finger);  // a press on a banner is the banner's
      return true;
    }
  return false;
}

void OfflineAds::pointerUp(int finger, glm::vec2 p) {
  std::erase(fingersTaken_, finger);
  auto it = std::find(fingersOnSkip_.begin(), fingersOnSkip_.end(), finger);
  if (it == fingersOnSkip_.end()) return;
  fingersOnSkip_.erase(it);
  if (skipBox_.contains(p)) skip();
}

bool OfflineAds::clickNamed(const std::string& name) {
  if (name != kSkipButton && name != kCloseButton) return false;
  if (!modal()) return false;  // no ad: the name may be a scene's own button
  if (!skip()) log::warn("input script: \"", name, "\": the ad's button is not up yet (", countdown(), " s left)");
  return true;
}

}  // namespace sl
