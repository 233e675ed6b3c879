// The offline network on screen: what it takes from the game while a full-screen ad is up,
// where banners go, and the sound it lowers.
#include <gmock/gmock.h>

#include "ads/AdsFixture.hpp"
#include "platform/ads/OfflineAds.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/AudioLibrary.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiSystem.hpp"

namespace adstest {
namespace {

using ::testing::ElementsAre;
using Full = sl::OfflineAds::FullScreen;

/// A HUD: a click button in the middle, the two riding pedals in the bottom corners and a
/// click button at the bottom centre, in the bottom banner's strip.
const char* kHud = R"({
  "objects": [
    {"name": "Probe", "components": [{"type": "AdsProbe"}]},
    {"name": "Hud", "components": [{"type": "UiElement", "stretch": true}], "children": [
      {"name": "Play", "components": [
         {"type": "UiElement", "anchor": "center", "size": [200, 100]},
         {"type": "UiPanel", "style": "button-primary"},
         {"type": "UiButton", "onClick": {"target": "/Probe", "method": "Ping"}}]},
      {"name": "Low", "components": [
         {"type": "UiElement", "anchor": "bottom", "position": [0, -5], "size": [200, 40], "pivot": [0.5, 1]},
         {"type": "UiPanel", "style": "button-neutral"},
         {"type": "UiButton", "onClick": {"target": "/Probe", "method": "Ping"}}]},
      {"name": "Gas", "components": [
         {"type": "UiElement", "anchor": "bottom-right", "position": [-40, -40], "size": [160, 160], "pivot": [1, 1]},
         {"type": "UiPanel", "style": "button-primary"},
         {"type": "UiButton", "onPress": {"target": "/Probe", "method": "HoldStart"},
                              "onRelease": {"target": "/Probe", "method": "HoldStop"}}]},
      {"name": "Brake", "components": [
         {"type": "UiElement", "anchor": "bottom-left", "position": [40, -40], "size": [160, 160], "pivot": [0, 1]},
         {"type": "UiPanel", "style": "button-danger"},
         {"type": "UiButton", "onPress": {"target": "/Probe", "method": "HoldStart"},
                              "onRelease": {"target": "/Probe", "method": "HoldStop"}}]}
    ]}
  ]
})";

// The network runs inside a real engine here, so its effect on pointers, keys, layout and sound is
// seen from the game's side. Time moves only through frames(), and the frame counts in the tests
// follow from the settings in the constructor; a change to one needs a change to the other.
class OfflineScreenTest : public ::testing::Test {
 protected:
  OfflineScreenTest() {
    writeAssets(assets_);
    assets_.write("scenes/Hud.json", kHud);
    engine_ = std::make_unique<sl::Engine>(sl::EngineConfig{assets_.root()});
    // The load is short and the cap is off, so no test waits for a gap between ads. Skipping opens
    // after 2 of the 10 seconds, which leaves room to act before and after.
    sl::OfflineAdSettings s;
    s.loadSeconds = 0.5;
    s.frequencyCapSeconds = 0;
    s.rewardedSeconds = 10;
    s.rewardedSkipAfter = 2;
    net_ = sl::OfflineAds::install(*engine_, s, 1);
    EXPECT_TRUE(engine_->loadSceneNow("Hud")) << engine_->lastError();
    // Two halves are started: the one-argument form serves banners, the two-argument form the
    // video placements.
    net_->initialize("app");
    net_->initialize("game", false);
    // 60 frames make 1 s, twice the 0.5 s load, so a test begins with a rewarded video ready.
    frames(60);
  }
  // Members are destroyed in reverse order, which would drop net_ and result_ ahead of the engine;
  // resetting it here takes the engine down while both still exist.
  ~OfflineScreenTest() override { engine_.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  sl::Input& input() { return engine_->input(); }
  const std::vector<std::string>& calls() {
    return engine_->scene().findPath("Probe")->get<AdsProbe>()->calls;
  }
  sl::UiBox box(const std::string& name) {
    return engine_->scene().findPath("Hud/" + name)->get<sl::UiButton>()->hitBox();
  }
  // Press and release fall in separate frames, so the game sees the finger down before it lifts.
  // Finger 0 is used, which leaves finger 1 free to rest on a pedal.
  void tap(glm::vec2 p) {
    input().touchDown(0, p);
    frames(1);
    input().touchUp(0);
    frames(1);
  }
  /// Starts a rewarded video; its result lands in result_.
  void showRewarded() {
    ASSERT_TRUE(net_->isReady("rewardedVideo"));
    net_->show("rewardedVideo", [this](sl::ShowResult r) { result_ = r; });
    frames(1);
  }

  sltest::TempAssets assets_;
  std::unique_ptr<sl::Engine> engine_;
  std::shared_ptr<sl::OfflineAds> net_;
  std::optional<sl::ShowResult> result_;
};

TEST_F(OfflineScreenTest, AFullScreenAdTakesPointersAndKeysAwayFromTheGame) {
  tap(box("Play").center());
  ASSERT_THAT(calls(), ElementsAre("Ping"));  // the button works before the ad

  // Pressing gives HoldStart. This finger is not lifted until after the ad, so the HoldStop
  // expected below has to come from the ad taking the pointer.
  input().touchDown(1, box("Gas").center());  // a finger holding a pedal
  frames(1);
  input().keyDown(sl::Key::Space);
  showRewarded();
  EXPECT_THAT(calls(), ElementsAre("Ping", "HoldStart", "HoldStop")) << "the held pedal lets go under the ad";
  EXPECT_FALSE(input().held(sl::Key::Space));
  EXPECT_FALSE(input().pressed(sl::Key::Space));

  // Two routes to the button are tried, a touch and a click by object name, and neither may add a
  // Ping.
  tap(box("Play").center());
  engine_->service<sl::PointerTarget>()->clickObject("Play");
  frames(1);
  EXPECT_THAT(calls(), ElementsAre("Ping", "HoldStart", "HoldStop"));
  EXPECT_EQ(net_->fullScreen(), Full::Rewarded);

  // The show, the tap and the click have used 4 frames, so this reaches 124 frames, about 2.07 s.
  frames(120);  // past the 2 s before the skip button comes up
  ASSERT_TRUE(net_->skippable());
  tap(net_->skipButtonBox().center());
  EXPECT_EQ(result_, sl::ShowResult::Skipped);
  EXPECT_EQ(net_->fullScreen(), Full::None);
  EXPECT_TRUE(input().held(sl::Key::Space)) << "a key held through the ad reads held again";
  // Finger 1 has been down since before the ad. The final list holds no second HoldStart, so the
  // end of the ad must not press the pedal again under it.
  input().touchUp(1);
  tap(box("Play").center());
  EXPECT_THAT(calls(), ElementsAre("Ping", "HoldStart", "HoldStop", "Ping"));
}

TEST_F(OfflineScreenTest, AScriptedClickOnTheSkipButtonSkipsOnceItIsUp) {
  showRewarded();
  auto* pointer = engine_->service<sl::PointerTarget>();
  pointer->clickObject(sl::OfflineAds::kSkipButton);
  frames(1);
  EXPECT_EQ(net_->fullScreen(), Full::Rewarded) << "not before its button is up";
  frames(120);
  pointer->clickObject(sl::OfflineAds::kSkipButton);
  frames(1);
  EXPECT_EQ(result_, sl::ShowResult::Skipped);
}

TEST_F(OfflineScreenTest, AVideoWatchedToTheEndFinishesAndClosesByItself) {
  showRewarded();
  // 600 frames are the 10 s video; the 2 extra absorb the rounding of adding 1/60 many times.
  frames(10 * 60 + 2);
  EXPECT_EQ(result_, sl::ShowResult::Finished);
  EXPECT_EQ(net_->fullScreen(), Full::None);
}

TEST_F(OfflineScreenTest, TheGamesSoundIsLoweredUnderAFullScreenAd) {
  sl::AudioDevice::Options quiet;
  quiet.mode = sl::AudioDevice::Mode::Null;
  auto audio = sl::installAudio(*engine_, quiet);
  auto& device = *engine_->service<sl::AudioDevice>();
  device.setMasterVolume(0.8f);
  showRewarded();
  EXPECT_FLOAT_EQ(device.masterVolume(), 0.2f);
  // 11 s outlast the 10 s video. The volume must come back to the 0.8 set above, not to full.
  frames(11 * 60);
  EXPECT_FLOAT_EQ(device.masterVolume(), 0.8f);
}

TEST_F(OfflineScreenTest, BannersKeepClearOfEveryControl) {
  // On a screen of 1280 by 720, Brake spans x 40 to 200, Low 540 to 740 and Gas 1080 to 1240, and
  // each reaches into the 50-high strip from y 670 down. That leaves two gaps of 340, enough for
  // the 320 minimum checked below. The fixed 320 by 50 corner banner would take x 0 to 320 and so
  // hit Brake, while the top one ends at y 250, far above Gas.
  sl::BannerView bottom = net_->createBanner("unit", sl::AdSize::smart(), sl::AdPlace::Bottom);
  sl::BannerView corner = net_->createBanner("unit", sl::AdSize::standard(), sl::AdPlace::BottomLeft);
  sl::BannerView top = net_->createBanner("unit", sl::AdSize::custom(280, 250), sl::AdPlace::TopRight);
  for (auto v : {bottom, corner, top}) {
    net_->loadBanner(v, {});
    net_->showBanner(v);
  }
  frames(60);
  ASSERT_TRUE(net_->bannerDrawn(bottom));
  const sl::UiBox b = net_->bannerBox(bottom);
  EXPECT_EQ(b.max().y, 720.0f);
  EXPECT_LT(b.size.x, 1280.0f);
  EXPECT_GE(b.size.x, 320.0f);
  for (const char* control : {"Gas", "Brake", "Low"}) {
    const sl::UiBox p = box(control);
    // Only the x ranges are compared, because the three controls all reach into the strip's
    // height; touching edges count as clear.
    EXPECT_TRUE(b.max().x <= p.min.x || p.max().x <= b.min.x) << control << " under the bottom banner";
  }
  EXPECT_FALSE(net_->bannerDrawn(corner)) << "a fixed banner that would cover a pedal is left out";
  EXPECT_TRUE(net_->bannerDrawn(top));

  // The button beside the banner still takes its press; a press on the banner is the banner's.
  tap(box("Low").center());
  EXPECT_THAT(calls(), ElementsAre("Ping"));
  tap(b.center());
  EXPECT_THAT(calls(), ElementsAre("Ping")) << "nothing under the banner took the press";
}

TEST_F(OfflineScreenTest, WithNoControlInItsStripTheBottomBannerSpansTheScreen) {
  // Play stays active: centred and 100 high, it spans y 310 to 410 and does not reach the strip at
  // 670.
  engine_->scene().findPath("Hud/Gas")->setActive(false);
  engine_->scene().findPath("Hud/Brake")->setActive(false);
  engine_->scene().findPath("Hud/Low")->setActive(false);
  sl::BannerView bottom = net_->createBanner("unit", sl::AdSize::smart(), sl::AdPlace::Bottom);
  net_->loadBanner(bottom, {});
  net_->showBanner(bottom);
  frames(60);
  EXPECT_EQ(net_->bannerBox(bottom).min, glm::vec2(0, 670));
  EXPECT_EQ(net_->bannerBox(bottom).size, glm::vec2(1280, 50));
  showRewarded();
  EXPECT_FALSE(net_->bannerDrawn(bottom)) << "the full-screen ad covers it";
}

}  // namespace
}  // namespace adstest
