/*
 * Gathers the game's ad calls behind one lasting object. awake() records the first facade and has
 * later ones destroyed; start() then takes identifiers from the settings, builds the banner views,
 * interstitial and rewarded video, and shows the bottom banner. Banners and interstitials go to
 * the banner network, the exit ad and offered rewarded videos to the video network, and GamePlay()
 * tries video before the interstitial. Outcomes return through callbacks that check the facade is
 * still live. The recorded instance and the list of woken facades are static, shared by all
 * instances.
 */
#include "ads/ADManager.hpp"

#include <limits>

#include "menus/MenuManager2.hpp"
#include "platform/ads/AdServices.hpp"
#include "platform/ads/BannerNetwork.hpp"
#include "platform/ads/VideoNetwork.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "state/SavedKeys.hpp"

namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
// Used twice in the reward handler, for the sum and for its upper limit, so both change together.
constexpr int32_t kRewardCoins = 500;
}  // namespace

// Answers from the recorded facade when it is live. Otherwise it walks the woken ones in waking
// order and adopts the first usable one.
ADManager* ADManager::Instance() {
  if (ADManager* a = sl::live(_instance)) return a;
  std::erase_if(woken_, [](const sl::Ref<ADManager>& r) { return r.expired(); });
  for (auto& r : woken_) {
    ADManager* a = sl::live(r);
    // A live Ref is not enough: the object may already be destroyed or be inactive, and recording
    // it would give callers a facade that cannot serve them.
    if (!a || a->object().destroyed() || !a->object().activeInHierarchy()) continue;
    _instance = r;
    // A replacement needs the same protection awake() gives the first facade, or the next scene
    // load would remove it.
    a->scene().keepAcrossLoads(a->object());
    return a;
  }
  return nullptr;
}

// Compares identity, so it is also false while no live facade is recorded.
bool ADManager::recorded() const { return sl::live(_instance) == this; }

void ADManager::awake() {
  std::erase_if(woken_, [](const sl::Ref<ADManager>& r) { return r.expired(); });
  auto self = std::static_pointer_cast<ADManager>(shared_from_this());
  // Listed before the duplicate check, so a losing facade is in the list too; Instance() filters
  // it out by its object's state.
  woken_.push_back(self);
  if (!sl::live(_instance)) {
    _instance = self;
    scene().keepAcrossLoads(object());
  } else if (!recorded()) {
    // A scene that holds a facade was loaded again: the first one carries on alone.
    scene().destroy(object());
  }
  settings_ = sl::readAdSettings(engine().assets());
  bannerNet().initialize(settings_.appID);
}

// Relies on awake() having filled settings_. The identifiers must be copied before the two network
// set-ups, which read them from the members.
void ADManager::start() {
  // Going on as a duplicate would build a second set of views and add a second reward listener.
  if (!recorded()) return;
  bannerTL = settings_.bannerTL;
  // Three corners share one identifier; the top-left corner shares the bottom banner's.
  bannerTR = bannerBL = bannerBR = settings_.bannerCorners;
  interstitialID = settings_.interstitialID;
  videonetID = settings_.videonetID;
  rewardedVideoID = "";
  InitilizeBannernet();
  InitilizeVideonet();
  rewardBasedVideo = bannerNet().rewardedVideo();
  // The listener holds a Ref rather than a raw pointer, so a reward arriving after the facade is
  // gone is dropped instead of reaching a dead object.
  sl::Ref<ADManager> self = std::static_pointer_cast<ADManager>(shared_from_this());
  bannerNet().addRewardListener(rewardBasedVideo, [self](sl::RewardedVideo sender, const sl::Reward& args) {
    if (ADManager* a = sl::live(self)) a->HandleRewardBasedVideoRewarded(sender, args);
  });
  // Must follow InitilizeBannernet(), which makes this view and leaves it hidden.
  ShowBannerSmart();
}

sl::BannerNetwork& ADManager::bannerNet() const { return sl::bannerNetwork(engine()); }
sl::VideoNetwork& ADManager::videoNet() const { return sl::videoNetwork(engine()); }

void ADManager::InitilizeBannernet() {
  sl::BannerNetwork& net = bannerNet();
  // Each view is loaded and hidden right after it is made, so all nine wait ready and unseen.
  auto make = [&net](sl::BannerView& v, const std::string& unit, const sl::AdSize& size, sl::AdPlace place) {
    v = net.createBanner(unit, size, place);
    net.loadBanner(v, sl::AdRequest{});
    net.hideBanner(v);
  };
  using P = sl::AdPlace;
  const sl::AdSize standard = sl::AdSize::standard();
  // Read once here: the defaults give views of 280 by 250, and changing the fields later does not
  // resize views already made.
  const sl::AdSize large = sl::AdSize::custom(largeBannerWidth, largeBannerHeight);
  make(bannerViewSmart, bannerTL, sl::AdSize::smart(), P::Bottom);
  make(bannerViewTopLeft, bannerTL, standard, P::TopLeft);
  make(bannerViewTopRight, bannerTR, standard, P::TopRight);
  make(bannerViewBottomLeft, bannerBL, standard, P::BottomLeft);
  make(bannerViewBottomRight, bannerBR, standard, P::BottomRight);
  make(bannerViewTopLeftLarge, bannerTL, large, P::TopLeft);
  make(bannerViewTopRightLarge, bannerTR, large, P::TopRight);
  make(bannerViewBottomLeftLarge, bannerBL, large, P::BottomLeft);
  make(bannerViewBottomRightLarge, bannerBR, large, P::BottomRight);
  interstitial = net.createInterstitial(interstitialID);
  net.loadInterstitial(interstitial, sl::AdRequest{});
  // The handle has to be in the member before the request below, which loads through it.
  rewardBasedVideo = net.rewardedVideo();
  RequestRewardBasedVideo();
}

void ADManager::InitilizeVideonet() { videoNet().initialize(videonetID, false); }

void ADManager::show(sl::BannerView v) { bannerNet().showBanner(v); }
void ADManager::hide(sl::BannerView v) { bannerNet().hideBanner(v); }

// None of these calls hides another view, so a caller that swaps banners hides the old one itself.
void ADManager::ShowBannerSmart() { show(bannerViewSmart); }
void ADManager::HideBannerSmart() { hide(bannerViewSmart); }
void ADManager::ShowBannerTopLeft() { show(bannerViewTopLeft); }
void ADManager::ShowBannerTopRight() { show(bannerViewTopRight); }
void ADManager::ShowBannerBottomLeft() { show(bannerViewBottomLeft); }
void ADManager::ShowBannerBottomRight() { show(bannerViewBottomRight); }
void ADManager::HideBannerTopLeft() { hide(bannerViewTopLeft); }
void ADManager::HideBannerTopRight() { hide(bannerViewTopRight); }
void ADManager::HideBannerBottomLeft() { hide(bannerViewBottomLeft); }
void ADManager::HideBannerBottomRight() { hide(bannerViewBottomRight); }
void ADManager::ShowBannerTopLeftLarge() { show(bannerViewTopLeftLarge); }
void ADManager::ShowBannerTopRightLarge() { show(bannerViewTopRightLarge); }
void ADManager::ShowBannerBottomLeftLarge() { show(bannerViewBottomLeftLarge); }
void ADManager::ShowBannerBottomRightLarge() { show(bannerViewBottomRightLarge); }
void ADManager::HideBannerTopLeftLarge() { hide(bannerViewTopLeftLarge); }
void ADManager::HideBannerTopRightLarge() { hide(bannerViewTopRightLarge); }
void ADManager::HideBannerBottomLeftLarge() { hide(bannerViewBottomLeftLarge); }
void ADManager::HideBannerBottomRightLarge() { hide(bannerViewBottomRightLarge); }

void ADManager::RequestInterstitial() { bannerNet().loadInterstitial(interstitial, sl::AdRequest{}); }

// Never waits for a load: with nothing loaded no ad appears this time, and the requests below
// serve a later call.
void ADManager::ShowInterstitial() {
  if (bannerNet().isInterstitialLoaded(interstitial)) bannerNet().showInterstitial(interstitial);
  // Two load requests follow every attempt, shown or not.
  RequestInterstitial();
  RequestInterstitial();
}

void ADManager::DestroyInterstitial() { bannerNet().destroyInterstitial(interstitial); }

void ADManager::RequestRewardBasedVideo() {
  bannerNet().loadRewardedVideo(rewardBasedVideo, sl::AdRequest{}, rewardedVideoID);
}

// When the video is shown the interstitial is left alone, neither shown nor requested again.
void ADManager::GamePlay() {
  if (videoNet().isReady()) videoNet().show();  // its outcome is not ours to handle
  else ShowInterstitial();
}

// Unlike GamePlay() it has no fallback, so leaving never brings up the interstitial.
void ADManager::Exit() {
  if (videoNet().isReady()) videoNet().show();
}

void ADManager::BackPress() { Exit(); }

// Returns before the outcome is known; the callback delivers that later, possibly after this
// facade has gone.
void ADManager::ShowRewarded() {
  if (!videoNet().isReady(kRewardedPlacement)) return;
  sl::Ref<ADManager> self = std::static_pointer_cast<ADManager>(shared_from_this());
  videoNet().show(kRewardedPlacement, [self](sl::ShowResult result) {
    // The player watched it whatever became of the facade meanwhile; the flag is the run's.
    if (ADManager* a = sl::live(self)) a->RewardedVideoEvent(result);
    else if (result == sl::ShowResult::Finished) MenuManager2::rewardedvideo = true;
  });
}

// Raises a flag and credits nothing itself. Any other result leaves the flag as it was, so an
// earlier reward still waiting is not lost.
void ADManager::RewardedVideoEvent(sl::ShowResult result) {
  if (result == sl::ShowResult::Finished) MenuManager2::rewardedvideo = true;
}

// Writes the saved total directly, where the video network's path only raises a flag. A missing
// key counts as 0, so a first reward saves 500.
void ADManager::HandleRewardBasedVideoRewarded(sl::RewardedVideo, const sl::Reward&) {
  // The limit is tested by subtraction so that the test cannot overflow itself: 1200 becomes 1700,
  // while 2147483200 lies above 2147483147 and becomes 2147483647.
  const int32_t before = store().getInt(keys::TotalCoin, 0);
  // Held at the top of the range rather than wrapping to a negative total.
  const int32_t after = before > std::numeric_limits<int32_t>::max() - kRewardCoins
                            ? std::numeric_limits<int32_t>::max()
                            : before + kRewardCoins;
  store().setInt(keys::TotalCoin, after);
}

// The identifiers are not listed, since start() overwrites them from the settings.
void ADManager::describe(sl::TypeBuilder<ADManager>& t) {
  t.field("largeBannerWidth", &ADManager::largeBannerWidth)
      .field("largeBannerHeight", &ADManager::largeBannerHeight)
      .method("ShowBannerSmart", &ADManager::ShowBannerSmart)
      .method("HideBannerSmart", &ADManager::HideBannerSmart)
      .method("ShowBannerTopLeft", &ADManager::ShowBannerTopLeft)
      .method("ShowBannerTopRight", &ADManager::ShowBannerTopRight)
      .method("ShowBannerBottomLeft", &ADManager::ShowBannerBottomLeft)
      .method("ShowBannerBottomRight", &ADManager::ShowBannerBottomRight)
      .method("HideBannerTopLeft", &ADManager::HideBannerTopLeft)
      .method("HideBannerTopRight", &ADManager::HideBannerTopRight)
      .method("HideBannerBottomLeft", &ADManager::HideBannerBottomLeft)
      .method("HideBannerBottomRight", &ADManager::HideBannerBottomRight)
      .method("ShowBannerTopLeftLarge", &ADManager::ShowBannerTopLeftLarge)
      .method("ShowBannerTopRightLarge", &ADManager::ShowBannerTopRightLarge)
      .method("ShowBannerBottomLeftLarge", &ADManager::ShowBannerBottomLeftLarge)
      .method("ShowBannerBottomRightLarge", &ADManager::ShowBannerBottomRightLarge)
      .method("HideBannerTopLeftLarge", &ADManager::HideBannerTopLeftLarge)
      .method("HideBannerTopRightLarge", &ADManager::HideBannerTopRightLarge)
      .method("HideBannerBottomLeftLarge", &ADManager::HideBannerBottomLeftLarge)
      .method("HideBannerBottomRightLarge", &ADManager::HideBannerBottomRightLarge)
      .method("RequestInterstitial", &ADManager::RequestInterstitial)
      .method("ShowInterstitial", &ADManager::ShowInterstitial)
      .method("DestroyInterstitial", &ADManager::DestroyInterstitial)
      .method("RequestRewardBasedVideo", &ADManager::RequestRewardBasedVideo)
      .method("GamePlay", &ADManager::GamePlay)
      .method("Exit", &ADManager::Exit)
      .method("BackPress", &ADManager::BackPress)
      .method("ShowRewarded", &ADManager::ShowRewarded);
}

SL_REGISTER(ADManager);
