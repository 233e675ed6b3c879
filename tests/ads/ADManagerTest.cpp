// The ads facade against the scripted double: what it asks of the networks, in order.
#include <gmock/gmock.h>

#include "ads/ADManager.hpp"
#include "ads/AdsFixture.hpp"
#include "menus/MenuManager2.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace adstest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Banners and the interstitial draw their handles from one running count, so the nine banners are
// 1 to 9 and the interstitial is 10, while the rewarded video answers with a handle of its own.
// Tests further down rely on these numbers, so a change in creation order shows up in them too.
TEST_F(AdsTest, LaunchMakesNineHiddenLoadedBannersThenShowsTheBottomOne) {
  open("Menu");
  // The matcher compares the whole list in order, so an extra, missing or moved call fails. Each
  // banner must be hidden straight after its load, and only the last call shows one.
  EXPECT_THAT(ads().calls(), ElementsAreArray<std::string>({
      "banner.initialize(app-1)",
      "banner.create(unit-tl, smart, bottom) = 1", "banner.load(1)", "banner.hide(1)",
      "banner.create(unit-tl, 320x50, top-left) = 2", "banner.load(2)", "banner.hide(2)",
      "banner.create(unit-c, 320x50, top-right) = 3", "banner.load(3)", "banner.hide(3)",
      "banner.create(unit-c, 320x50, bottom-left) = 4", "banner.load(4)", "banner.hide(4)",
      "banner.create(unit-c, 320x50, bottom-right) = 5", "banner.load(5)", "banner.hide(5)",
      "banner.create(unit-tl, 280x250, top-left) = 6", "banner.load(6)", "banner.hide(6)",
      "banner.create(unit-c, 280x250, top-right) = 7", "banner.load(7)", "banner.hide(7)",
      "banner.create(unit-c, 280x250, bottom-left) = 8", "banner.load(8)", "banner.hide(8)",
      "banner.create(unit-c, 280x250, bottom-right) = 9", "banner.load(9)", "banner.hide(9)",
      "interstitial.create(unit-i) = 10", "interstitial.load(10)",
      "rewarded.get = 1", "rewarded.load(1, \"\")",
      "video.initialize(game-9, test off)",
      "rewarded.get = 1", "rewarded.listen(1)",
      "banner.show(1)",
  }));
  ADManager* ads = ADManager::Instance();
  ASSERT_NE(ads, nullptr);
  // Top-left has its own unit, which the smart banner shares, and the other three corners are
  // filled from a single corner unit.
  EXPECT_EQ(ads->bannerTL, "unit-tl");
  EXPECT_EQ(ads->bannerTR, "unit-c");
  EXPECT_EQ(ads->bannerBL, "unit-c");
  EXPECT_EQ(ads->bannerBR, "unit-c");
  EXPECT_EQ(ads->interstitialID, "unit-i");
  EXPECT_EQ(ads->videonetID, "game-9");
  EXPECT_EQ(ads->rewardedVideoID, "");
  EXPECT_EQ(ads->bannerViewSmart, sl::BannerView{1});
  EXPECT_EQ(ads->interstitial, sl::Interstitial{10});
  EXPECT_EQ(ads->rewardBasedVideo, sl::RewardedVideo{1});
}

TEST_F(AdsTest, LargeBannersTakeTheSizeSetOnTheSceneObjectWhenTheyAreMade) {
  assets().write("scenes/Big.json", R"({"objects": [{"name": "ADManager", "keepAcrossLoads": true,
      "components": [{"type": "ADManager", "largeBannerWidth": 300, "largeBannerHeight": 200}]}]})");
  open("Big");
  // The smart banner and the four small corners are made first, which gives the first large banner
  // handle 6.
  EXPECT_THAT(ads().callsStartingWith("banner.create(unit-tl, 300x200"), ElementsAre("banner.create(unit-tl, 300x200, top-left) = 6"));
  ADManager::Instance()->largeBannerWidth = 10;  // later changes resize nothing
  // With the log emptied here, a banner made again at the new width would show up as a create call
  // beside the expected show.
  ads().clearCalls();
  ADManager::Instance()->ShowBannerTopLeftLarge();
  EXPECT_THAT(ads().calls(), ElementsAre("banner.show(6)"));
}

TEST_F(AdsTest, TheFacadeOfAReloadedSceneRemovesItselfAndTheFirstCarriesOn) {
  open("Menu");
  ADManager* first = ADManager::Instance();
  ASSERT_NE(first, nullptr);
  // Clearing after the first load leaves only what the second load causes, so a second set of
  // banners from the copy would be seen.
  ads().clearCalls();
  open("Menu");
  // A frame runs before the count, so the copy has had the chance to leave the scene.
  frame();
  EXPECT_EQ(ADManager::Instance(), first);
  EXPECT_EQ(objectsNamed("ADManager"), 1u);
  // The copy initialised the banner network when it was made, and did nothing more.
  EXPECT_THAT(ads().calls(), ElementsAre("banner.initialize(app-1)"));
  EXPECT_EQ(first->scene().name(), "Menu");
}

TEST_F(AdsTest, TheFacadeOutlivesALoadOfASceneWithoutOne) {
  assets().write("scenes/Plain.json", R"({"objects": [{"name": "Camera"}]})");
  open("Menu");
  // The pointer is kept to compare identity: a new facade made during the second load would also
  // give a non-null instance, but not this one.
  ADManager* first = ADManager::Instance();
  open("Plain");
  EXPECT_EQ(ADManager::Instance(), first);
  EXPECT_EQ(objectsNamed("ADManager"), 1u);
}

TEST_F(AdsTest, WithNoFacadeInstanceIsNoneAndBannerAdsDoesNothing) {
  assets().write("scenes/Bare.json", R"({"objects": [{"name": "Panel", "active": false, "components": [{"type": "BannerAds"}]}]})");
  open("Bare");
  EXPECT_EQ(ADManager::Instance(), nullptr);
  // The panel starts inactive and is switched on only now, so BannerAds runs after the missing
  // instance has been confirmed.
  object("Panel").setActive(true);
  frame();
  EXPECT_THAT(ads().calls(), IsEmpty());
}

// One row holds what the scripted networks report and the complete call list expected from it.
// PrintTo makes a failure show the row's name instead of the raw bytes of the struct.
struct GamePlayCase {
  const char* name;
  bool videoReady;
  bool interstitialLoaded;
  std::vector<std::string> calls;
  friend void PrintTo(const GamePlayCase& c, std::ostream* os) { *os << c.name; }
};

class GamePlayTest : public AdsTest, public ::testing::WithParamInterface<GamePlayCase> {};

// The two interstitial reloads belong to the path where the video is not ready. When it is ready,
// the expected list ends at the show and the interstitial is not even asked about.
TEST_P(GamePlayTest, ShowsTheVideoElseTheInterstitialAndAlwaysReloadsTheInterstitialTwice) {
  open("Menu");
  // The answers are set after the launch and the log is cleared after them, so the list holds only
  // the calls made by GamePlay().
  ads().defaultReady = GetParam().videoReady;
  ads().interstitialLoaded = GetParam().interstitialLoaded;
  ads().clearCalls();
  ADManager::Instance()->GamePlay();
  EXPECT_THAT(ads().calls(), ElementsAreArray(GetParam().calls));
}

INSTANTIATE_TEST_SUITE_P(
    Facade, GamePlayTest,
    ::testing::Values(
        GamePlayCase{"VideoReady", true, true, {"video.ready() = yes", "video.show()"}},
        GamePlayCase{"OnlyInterstitialLoaded", false, true,
                     {"video.ready() = no", "interstitial.loaded(10) = yes", "interstitial.show(10)",
                      "interstitial.load(10)", "interstitial.load(10)"}},
        GamePlayCase{"Neither", false, false,
                     {"video.ready() = no", "interstitial.loaded(10) = no", "interstitial.load(10)",
                      "interstitial.load(10)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ExitAndBackPressShowTheDefaultVideoOnlyWhenItIsReady) {
  open("Menu");
  ADManager& ads = *ADManager::Instance();
  // Pointers to members let both operations go through the same checks. The local ads hides the
  // fixture's function of that name, hence this->ads() for the scripted networks.
  for (auto op : {&ADManager::Exit, &ADManager::BackPress}) {
    this->ads().defaultReady = false;
    this->ads().clearCalls();
    (ads.*op)();
    EXPECT_THAT(this->ads().calls(), ElementsAre("video.ready() = no"));
    this->ads().defaultReady = true;
    this->ads().clearCalls();
    (ads.*op)();
    EXPECT_THAT(this->ads().calls(), ElementsAre("video.ready() = yes", "video.show()"));
  }
}

TEST_F(AdsTest, ShowRewardedWithThePlacementNotReadyDoesNothing) {
  open("Menu");
  // Both starting values are needed: with false alone, code that reset the flag to false would
  // look the same as code that left it untouched.
  for (bool before : {false, true}) {
    MenuManager2::rewardedvideo = before;
    ads().clearCalls();
    ADManager::Instance()->ShowRewarded();
    EXPECT_THAT(ads().calls(), ElementsAre("video.ready(rewardedVideo) = no"));
    EXPECT_FALSE(ads().showing());
    EXPECT_EQ(MenuManager2::rewardedvideo, before);
  }
}

// before and after are the reward flag's values around the video, so a row can show a flag being
// raised, staying down or staying up.
struct ResultCase {
  const char* name;
  sl::ShowResult result;
  bool before;
  bool after;
  friend void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }
};

class RewardedResultTest : public AdsTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RewardedResultTest, OnlyAVideoWatchedToTheEndRaisesTheRewardFlag) {
  open("Menu");
  // Readiness is set for this placement by name, which is separate from the default video's
  // readiness used in the tests above.
  ads().placementReady["rewardedVideo"] = true;
  MenuManager2::rewardedvideo = GetParam().before;
  ads().clearCalls();
  ADManager::Instance()->ShowRewarded();
  EXPECT_THAT(ads().calls(), ElementsAre("video.ready(rewardedVideo) = yes", "video.show(rewardedVideo)"));
  EXPECT_EQ(MenuManager2::rewardedvideo, GetParam().before);  // nothing until the video ends
  // The answer must be accepted by a video that is really waiting, otherwise the check on the flag
  // below would prove nothing.
  ASSERT_TRUE(ads().answer(GetParam().result));
  EXPECT_EQ(MenuManager2::rewardedvideo, GetParam().after);
}

// The last row starts with the flag up, which shows that a skipped video does not take back a
// reward earned earlier.
INSTANTIATE_TEST_SUITE_P(Facade, RewardedResultTest,
                         ::testing::Values(ResultCase{"Finished", sl::ShowResult::Finished, false, true},
                                           ResultCase{"Skipped", sl::ShowResult::Skipped, false, false},
                                           ResultCase{"Failed", sl::ShowResult::Failed, false, false},
                                           ResultCase{"SkippedKeepsARaisedFlag", sl::ShowResult::Skipped, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, EachBannerNetworkRewardAdds500ToTotalCoin) {
  open("Menu");
  sl::KeyValueStore& store = engine().store();
  ASSERT_FALSE(store.hasKey("TotalCoin"));
  // Exactly one listener matters for the sums below, since a second one adding the same amount
  // would make each reward count 1000.
  ASSERT_EQ(ads().rewardListeners(), 1u);
  ads().reward();
  EXPECT_EQ(store.getInt("TotalCoin"), 500);
  ads().reward();
  EXPECT_EQ(store.getInt("TotalCoin"), 1000);
  EXPECT_FALSE(store.hasKey("TotalScore"));  // the coins the player spends are another count
  // This start is 47 below the largest 32-bit signed value, so adding 500 would pass it by 453 and
  // the total has to stop at the limit.
  store.setInt("TotalCoin", 2147483600);
  ads().reward();
  EXPECT_EQ(store.getInt("TotalCoin"), 2147483647);  // held at the top, never wrapped negative
}

TEST_F(AdsTest, ShowingABannerAdsObjectTwiceShowsTheBannerAndAsksForAFullScreenAdTwice) {
  open("Menu");
  ads().clearCalls();
  sl::Object& panel = object("Panel");
  panel.setActive(true);
  // The panel has to go off in between, so that the second switch-on is a real change of state.
  panel.setActive(false);
  panel.setActive(true);
  // One showing asks for the smart banner, then goes through the full-screen sequence with nothing
  // ready, which ends in two loads. No frame runs between the switches, so the calls come from
  // setActive itself.
  const std::vector<std::string> once = {"banner.show(1)", "video.ready() = no", "interstitial.loaded(10) = no",
                                         "interstitial.load(10)", "interstitial.load(10)"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_THAT(ads().calls(), ElementsAreArray(twice));
}

TEST_F(AdsTest, DestroyedInterstitialIsNeverMadeAgain) {
  open("Menu");
  ads().clearCalls();
  ADManager& ads = *ADManager::Instance();
  ads.DestroyInterstitial();
  ads.ShowInterstitial();
  // The facade goes on using handle 10 after destroying it: it asks whether it is loaded, gets no,
  // and requests two loads on the same handle.
  EXPECT_THAT(this->ads().calls(), ElementsAre("interstitial.destroy(10)", "interstitial.loaded(10) = no",
                                               "interstitial.load(10)", "interstitial.load(10)"));
  EXPECT_THAT(this->ads().callsStartingWith("interstitial.create"), IsEmpty());
}

TEST_F(AdsTest, SceneButtonsReachEveryBannerOperationByName) {
  open("Menu");
  ADManager& ads = *ADManager::Instance();
  struct Op { const char* method; const char* call; };
  // The rows touch each banner except 6, which the size test above shows, and add the rewarded
  // request. The numbers follow the creation order at launch, small corners at 2 to 5 and large
  // ones at 6 to 9.
  const Op ops[] = {
      {"HideBannerSmart", "banner.hide(1)"},         {"ShowBannerTopLeft", "banner.show(2)"},
      {"HideBannerTopRight", "banner.hide(3)"},      {"ShowBannerBottomLeft", "banner.show(4)"},
      {"HideBannerBottomRight", "banner.hide(5)"},   {"ShowBannerTopRightLarge", "banner.show(7)"},
      {"HideBannerBottomLeftLarge", "banner.hide(8)"}, {"ShowBannerBottomRightLarge", "banner.show(9)"},
      {"RequestRewardBasedVideo", "rewarded.load(1, \"\")"},
  };
  for (const Op& op : ops) {
    this->ads().clearCalls();
    // The call goes through the registered name as a scene button's would, so an operation missing
    // from the type's table stops the test here and prints its name.
    ASSERT_TRUE(sl::callMethod(ads, op.method)) << op.method;
    EXPECT_THAT(this->ads().calls(), ElementsAre(op.call)) << op.method;
  }
}

// This is a plain test without the fixture, so no scripted networks are installed and the engine
// is built by hand.
TEST(AdsWithoutNetworks, AFacadeWithNoAdServicesPlaysOnWithNothingReady) {
  sltest::TempAssets assets;
  writeAssets(assets);
  // Static state outlives an engine, so the run state is reset before a new one is built.
  runstate::reset();
  sl::Engine engine(sl::EngineConfig{assets.root()});
  ASSERT_TRUE(engine.loadSceneNow("Menu")) << engine.lastError();
  engine.frame(1.0 / 60.0);
  ADManager* ads = ADManager::Instance();
  ASSERT_NE(ads, nullptr);
  // These calls have no expectations of their own: the test is that they return with no ad service
  // behind them, and that the reward flag is still down at the end.
  ads->GamePlay();
  ads->ShowRewarded();
  ads->Exit();
  engine.scene().findPath("Panel")->setActive(true);
  engine.frame(1.0 / 60.0);
  EXPECT_FALSE(MenuManager2::rewardedvideo);
}

}  // namespace
}  // namespace adstest
