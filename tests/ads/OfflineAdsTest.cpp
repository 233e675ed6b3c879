// The built-in offline network: loads, readiness, the countdown and its results, the
// frequency cap and the fill rate, on its own clock.
#include <optional>

#include <gmock/gmock.h>

#include "platform/ads/OfflineAds.hpp"

namespace adstest {
namespace {

using Full = sl::OfflineAds::FullScreen;

// With the cap at 0, interstitials and plain videos can be shown as soon as they are loaded. The
// test of the cap sets it to 90 s for itself.
sl::OfflineAdSettings quick() {
  sl::OfflineAdSettings s;
  s.loadSeconds = 1.5;
  s.frequencyCapSeconds = 0;
  return s;
}

/// Advances in frames of 1/60 s, as the game's loop does.
void run(sl::OfflineAds& net, double seconds) {
  // Adding 0.5 rounds to the nearest whole frame, so a product that lands just below one, such as
  // 95.999 for 1.6 s, still gives 96 frames.
  for (int i = 0, n = int(seconds * 60.0 + 0.5); i < n; ++i) net.tick(1.0 / 60.0);
}

TEST(OfflineAds, PlacementsAreReadyAShortLoadAfterTheNetworkStarts) {
  sl::OfflineAds net(quick());
  EXPECT_FALSE(net.isReady("rewardedVideo"));
  net.initialize("game", false);
  // 84 frames stop short of the 1.5 s load, and the 12 that follow pass it at 1.6 s.
  run(net, 1.4);
  EXPECT_FALSE(net.isReady("rewardedVideo"));
  EXPECT_FALSE(net.isReady());
  run(net, 0.2);
  EXPECT_TRUE(net.isReady("rewardedVideo"));
  EXPECT_TRUE(net.isReady());
  EXPECT_FALSE(net.isReady("someOtherPlacement"));
}

TEST(OfflineAds, WithoutAGameIdentifierNothingIsEverReady) {
  sl::OfflineAds net(quick());
  net.initialize("", false);
  run(net, 5);
  EXPECT_FALSE(net.isReady("rewardedVideo"));
}

// skipTaken is read only when skipAt is 0 or more, since a row that watches to the end never calls
// skip().
struct SkipCase {
  const char* name;
  const char* placement;           // "" for an interstitial
  double skipAt;                   // seconds into the ad; < 0 watches it to the end
  bool skipTaken;                  // the button was up then
  std::optional<sl::ShowResult> result;  // what the callback got (none: no callback yet)
  Full after;                      // what is on screen afterwards
  friend void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }
};

class OfflineSkipTest : public ::testing::TestWithParam<SkipCase> {};

// The placement is made ready first, 2 s for a 1.5 s load, and then the row decides. A rewarded
// video skipped at 1 s is too early for the button at 3 s: skip() returns false, no callback comes
// and the ad stays up. At 4 s skip() returns true, and the callback has already run by the time it
// returns.
TEST_P(OfflineSkipTest, SkippingBeforeTheEndGivesSkippedAndWatchingToTheEndGivesFinished) {
  const SkipCase& c = GetParam();
  sl::OfflineAdSettings s = quick();
  s.rewardedSeconds = 15;
  s.rewardedSkipAfter = 3;
  s.videoSeconds = 10;
  s.videoSkipAfter = 5;
  sl::OfflineAds net(s);
  net.initialize("game", false);
  run(net, 2);
  std::optional<sl::ShowResult> got;
  int calls = 0;
  net.show(c.placement, [&](sl::ShowResult r) { got = r; ++calls; });
  ASSERT_NE(net.fullScreen(), Full::None);
  if (c.skipAt < 0) {
    run(net, 20);
  } else {
    run(net, c.skipAt);
    EXPECT_EQ(net.skip(), c.skipTaken);
  }
  EXPECT_EQ(got, c.result);
  EXPECT_LE(calls, 1);
  EXPECT_EQ(net.fullScreen(), c.after);
}

// The skip times stand on either side of each limit: 1 and 4 s around 3 for the rewarded video, 4
// and 6 s around 5 for the plain one.
INSTANTIATE_TEST_SUITE_P(
    Offline, OfflineSkipTest,
    ::testing::Values(
        SkipCase{"RewardedWatchedToTheEnd", "rewardedVideo", -1, false, sl::ShowResult::Finished, Full::None},
        SkipCase{"RewardedSkipped", "rewardedVideo", 4, true, sl::ShowResult::Skipped, Full::None},
        SkipCase{"RewardedSkipBeforeTheButtonIsUp", "rewardedVideo", 1, false, std::nullopt, Full::Rewarded},
        SkipCase{"PlainVideoSkipped", "video", 6, true, sl::ShowResult::Skipped, Full::None},
        SkipCase{"PlainVideoTooEarly", "video", 4, false, std::nullopt, Full::Video}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OfflineAds, TheCountdownShowsTheWholeSecondsLeft) {
  sl::OfflineAdSettings s = quick();
  s.rewardedSeconds = 15;
  sl::OfflineAds net(s);
  net.initialize("game", false);
  run(net, 2);
  // The time left is rounded up: 14.5 s reads 15, 14 s reads 14, and 0.5 s still reads 1. The 0
  // comes when the ad closes. No callback is given, which show() has to accept.
  net.show("rewardedVideo", nullptr);
  EXPECT_EQ(net.countdown(), 15);
  run(net, 0.5);
  EXPECT_EQ(net.countdown(), 15);
  run(net, 0.5);
  EXPECT_EQ(net.countdown(), 14);
  run(net, 13.5);
  EXPECT_EQ(net.countdown(), 1);
  run(net, 0.5);
  EXPECT_EQ(net.fullScreen(), Full::None);
  EXPECT_EQ(net.countdown(), 0);
}

TEST(OfflineAds, AVideoShownWhenNotReadyFailsOnTheNextFrame) {
  sl::OfflineAds net(quick());
  std::optional<sl::ShowResult> got;
  // initialize() has not been called, so nothing can be ready. The failure must arrive from tick()
  // and not from inside show(), so that a caller is not called back in the middle of its own call.
  net.show("rewardedVideo", [&](sl::ShowResult r) { got = r; });
  EXPECT_FALSE(got.has_value());
  EXPECT_EQ(net.fullScreen(), Full::None);
  net.tick(1.0 / 60.0);
  EXPECT_EQ(got, sl::ShowResult::Failed);
}

TEST(OfflineAds, AShownVideoIsUsedUpAndTheNextOneLoads) {
  sl::OfflineAds net(quick());
  net.initialize("game", false);
  run(net, 2);
  net.show("rewardedVideo", nullptr);
  EXPECT_FALSE(net.isReady("rewardedVideo"));  // not while one is on screen
  // One large step ends the ad. Had the next load run behind it, 15.1 s would have been enough to
  // finish, so the checks that follow show the 1.5 s load still to come after the close.
  net.tick(15.1);
  ASSERT_EQ(net.fullScreen(), Full::None);
  EXPECT_FALSE(net.isReady("rewardedVideo"));
  run(net, 1.6);
  EXPECT_TRUE(net.isReady("rewardedVideo"));
}

TEST(OfflineAds, InterstitialsAndPlainVideosComeAtMostOnceEveryCapFromLaunchOn) {
  sl::OfflineAdSettings s = quick();
  s.frequencyCapSeconds = 90;
  sl::OfflineAds net(s);
  net.initialize("app");
  net.initialize("game", false);
  sl::Interstitial ad = net.createInterstitial("unit");
  net.loadInterstitial(ad, {});
  // The 1.5 s load is long done at 10 s, so it is the cap alone that makes the next two answers
  // false.
  run(net, 10);
  EXPECT_FALSE(net.isInterstitialLoaded(ad)) << "the cap holds from launch";
  EXPECT_FALSE(net.isReady());
  EXPECT_TRUE(net.isReady("rewardedVideo")) << "rewarded videos are the player's choice";
  run(net, 81);  // 91 s
  ASSERT_TRUE(net.isInterstitialLoaded(ad));
  ASSERT_TRUE(net.isReady());
  net.showInterstitial(ad);
  ASSERT_EQ(net.fullScreen(), Full::Interstitial);
  run(net, 7);
  ASSERT_EQ(net.fullScreen(), Full::None);  // it closed by itself
  // Asking for a new load rules out an empty slot as the reason for the refusal at 158 s. The cap
  // counts from the show at 91 s, so only 67 s have passed then and the next ad is due at 181 s.
  net.loadInterstitial(ad, {});
  run(net, 60);  // 158 s: loaded again, but within 90 s of the last one
  EXPECT_FALSE(net.isInterstitialLoaded(ad));
  EXPECT_FALSE(net.isReady());
  net.showInterstitial(ad);
  EXPECT_EQ(net.fullScreen(), Full::None);
  run(net, 24);  // 182 s: 91 s after the last one began
  EXPECT_TRUE(net.isInterstitialLoaded(ad));
  EXPECT_TRUE(net.isReady());
  // A rewarded video counts as the last full-screen ad too.
  net.show("rewardedVideo", nullptr);
  run(net, 16);
  EXPECT_FALSE(net.isReady());
  EXPECT_FALSE(net.isInterstitialLoaded(ad));
}

TEST(OfflineAds, AFillRateOfZeroLeavesEveryPlacementNotReadyAndEveryBannerEmpty) {
  // The pass with a rate of 1 is the control: the same steps give ads there, so the empty results
  // at 0 come from the rate and not from a missing call.
  for (double fill : {0.0, 1.0}) {
    sl::OfflineAdSettings s = quick();
    s.fillRate = fill;
    sl::OfflineAds net(s);
    net.initialize("app");
    net.initialize("game", false);
    sl::BannerView banner = net.createBanner("unit", sl::AdSize::smart(), sl::AdPlace::Bottom);
    net.loadBanner(banner, {});
    net.showBanner(banner);
    sl::Interstitial ad = net.createInterstitial("unit");
    net.loadInterstitial(ad, {});
    run(net, 200);
    // With no engine to lay out the screen, the test runs the layout itself before it asks about
    // the banner.
    net.layoutOver(sl::gfx::UiCanvas{}, {}, nullptr);
    const bool filled = fill > 0;
    EXPECT_EQ(net.isReady(), filled) << fill;
    EXPECT_EQ(net.isReady("rewardedVideo"), filled) << fill;
    EXPECT_EQ(net.isInterstitialLoaded(ad), filled) << fill;
    EXPECT_EQ(net.bannerDrawn(banner), filled) << fill;
  }
}

TEST(OfflineAds, AHalfFillRateFillsAboutHalfTheRequests) {
  sl::OfflineAdSettings s = quick();
  s.fillRate = 0.5;
  sl::OfflineAds net(s, 7);
  net.initialize("app");
  int filled = 0;
  for (int i = 0; i < 400; ++i) {
    sl::Interstitial ad = net.createInterstitial("unit");
    net.loadInterstitial(ad, {});
    // A single step of 2 s completes this 1.5 s load before the next request is made.
    net.tick(2);
    filled += net.isInterstitialLoaded(ad);
  }
  // 200 of 400 are expected, with a standard deviation of 10 (the root of 400 * 0.5 * 0.5), so the
  // limits stand five deviations away on either side.
  EXPECT_GT(filled, 150);
  EXPECT_LT(filled, 250);
}

TEST(OfflineAds, BannersNeedTheApplicationIdentifierAndAUnitAndShowOnlyWhenAsked) {
  sl::OfflineAds net(quick());
  // This banner asks for its ad before initialize() and does not ask again, so starting the
  // network later must not fill it.
  sl::BannerView early = net.createBanner("unit", sl::AdSize::standard(), sl::AdPlace::TopLeft);
  net.loadBanner(early, {});  // before the network started
  net.initialize("app");
  sl::BannerView noUnit = net.createBanner("", sl::AdSize::standard(), sl::AdPlace::TopRight);
  sl::BannerView good = net.createBanner("unit", sl::AdSize::standard(), sl::AdPlace::BottomLeft);
  for (auto v : {noUnit, good}) net.loadBanner(v, {});
  run(net, 2);
  net.layoutOver(sl::gfx::UiCanvas{}, {}, nullptr);
  EXPECT_FALSE(net.bannerDrawn(good)) << "loaded but hidden";
  for (auto v : {early, noUnit, good}) net.showBanner(v);
  net.layoutOver(sl::gfx::UiCanvas{}, {}, nullptr);
  EXPECT_FALSE(net.bannerDrawn(early));
  EXPECT_FALSE(net.bannerDrawn(noUnit));
  ASSERT_TRUE(net.bannerDrawn(good));
  // The 320 by 50 banner sits in the bottom left corner of a canvas 720 high, and 720 - 50 = 670.
  EXPECT_EQ(net.bannerBox(good).min, glm::vec2(0, 670));
  EXPECT_EQ(net.bannerBox(good).size, glm::vec2(320, 50));
  net.hideBanner(good);
  net.layoutOver(sl::gfx::UiCanvas{}, {}, nullptr);
  EXPECT_FALSE(net.bannerDrawn(good));
}

}  // namespace
}  // namespace adstest
