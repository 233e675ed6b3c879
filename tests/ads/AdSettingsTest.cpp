// The "ads" settings: the identifiers, the choice of network, the offline network's tuning,
// and what a wrong value does.
#include <functional>

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "ads/AdsFixture.hpp"
#include "ads/AdsSetUp.hpp"
#include "platform/ads/AdServices.hpp"
#include "platform/ads/AdSettings.hpp"
#include "platform/ads/VideoNetwork.hpp"
#include "platform/app/CommandLine.hpp"
#include "platform/ui/UiOverlay.hpp"

namespace adstest {
namespace {

using ::testing::HasSubstr;

// holds is a predicate over the parsed settings, so a row can check several fields at once.
// problem needs to be only a part of the message.
struct SettingsCase {
  const char* name;
  const char* ads;  // the "ads" value as JSON
  std::function<bool(const sl::AdSettings&)> holds;
  const char* problem;  // "" for none
  friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

class AdSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AdSettingsTest, ReadsTheSectionAndReportsWhatItCannotUse) {
  std::vector<std::string> problems;
  const sl::AdSettings s = sl::parseAdSettings(nlohmann::json::parse(GetParam().ads), problems);
  EXPECT_TRUE(GetParam().holds(s));
  // A row with a mistake must give exactly one message, so a mistake reported twice fails as well.
  // The count is asserted first because problems[0] needs an entry.
  if (*GetParam().problem) {
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr(GetParam().problem));
  } else {
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
  }
}

// Each faulty row has a single mistake, often beside a valid field, to show how far its effect
// reaches. A wrong field value keeps that field's default while its neighbour is still applied,
// but a mistyped network switches ads off altogether.
INSTANTIATE_TEST_SUITE_P(
    Ads, AdSettingsTest,
    ::testing::Values(
        SettingsCase{"NoneAsText", R"("none")", [](auto& s) { return s.none(); }, ""},
        SettingsCase{"NetworkNone", R"({"network": "none"})", [](auto& s) { return s.none(); }, ""},
        SettingsCase{"Identifiers", R"({"appID": "a", "bannerTL": "b", "bannerCorners": "c", "interstitialID": "d", "videonetID": "e"})",
                     [](auto& s) {
                       return !s.none() && s.appID == "a" && s.bannerTL == "b" && s.bannerCorners == "c" &&
                              s.interstitialID == "d" && s.videonetID == "e";
                     },
                     ""},
        SettingsCase{"OfflineTuning", R"({"offline": {"fillRate": 0.25, "frequencyCapSeconds": 30, "rewardedSeconds": 5}})",
                     [](auto& s) {
                       // videoSeconds is not in the input, so its value of 10 shows that a partly
                       // filled section leaves the other defaults in place.
                       return s.offline.fillRate == 0.25 && s.offline.frequencyCapSeconds == 30 &&
                              s.offline.rewardedSeconds == 5 && s.offline.videoSeconds == 10;
                     },
                     ""},
        SettingsCase{"MistypedNetworkTurnsAdsOff", R"({"network": "ofline"})", [](auto& s) { return s.none(); },
                     "ads.network: expected \"offline\" or \"none\""},
        SettingsCase{"FillRateOutOfRangeKeepsItsDefault", R"({"offline": {"fillRate": 2, "loadSeconds": 3}})",
                     [](auto& s) { return s.offline.fillRate == 1.0 && s.offline.loadSeconds == 3; },
                     "ads.offline.fillRate: expected a number from 0 to 1, got 2"},
        SettingsCase{"WrongTypeKeepsItsDefault", R"({"appID": 5, "videonetID": "v"})",
                     [](auto& s) { return s.appID == "stuntline-desktop-app" && s.videonetID == "v"; },
                     "ads.appID: expected a string, got 5"},
        SettingsCase{"UnknownFieldIsReported", R"({"bannerTR": "x"})", [](auto& s) { return !s.none(); },
                     "ads.bannerTR: unknown field"},
        SettingsCase{"NotAnObject", R"(12)", [](auto& s) { return !s.none(); }, "ads: expected \"none\" or an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSettingsFile, ABrokenSettingsFileGivesTheDefaults) {
  sltest::TempAssets assets;
  // The text stops after the key, which makes it invalid as a whole, so no part of it can be used.
  assets.write("settings.json", "{\"ads\": ");
  const sl::AdSettings s = sl::readAdSettings(assets.root());
  EXPECT_FALSE(s.none());
  // Comparing with a freshly built AdSettings keeps the test valid when the default identifier
  // changes.
  EXPECT_EQ(s.videonetID, sl::AdSettings{}.videonetID);
  // A folder that does not exist takes the same route as a broken file: ads stay on with their
  // defaults.
  EXPECT_FALSE(sl::readAdSettings(assets.root() / "missing").none());
}

TEST(AdSettingsFile, TheGamesOwnSettingsReadCleanly) {
  // The environment variable chooses the assets folder, and an empty value counts as unset, which
  // leaves the path fixed at build time.
  const char* src = std::getenv("SL_ASSETS");
  std::ifstream in(std::filesystem::path(src && *src ? src : SL_SOURCE_ASSETS) / "settings.json");
  // The last two arguments let the parser throw on bad input and skip comments, so the settings
  // file may contain comments.
  auto doc = nlohmann::json::parse(in, nullptr, true, true);
  std::vector<std::string> problems;
  // at() throws when the section is missing, which fails the test instead of passing on an empty
  // section.
  const sl::AdSettings s = sl::parseAdSettings(doc.at("ads"), problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_NE(s.bannerTL, s.bannerCorners);
  EXPECT_TRUE(doc.at("links").contains("store"));
}

// noAds stands for the command-line option and ads for the settings, so either way of turning ads
// off can be tried alone.
struct InstallCase {
  const char* name;
  const char* ads;
  bool noAds;
  bool offline;  // the offline network (with its overlay) is installed
  friend void PrintTo(const InstallCase& c, std::ostream* os) { *os << c.name; }
};

class AdsInstallTest : public ::testing::TestWithParam<InstallCase> {};

TEST_P(AdsInstallTest, NoneOrNoAdsLeavesEveryPlacementNotReady) {
  sltest::TempAssets assets;
  writeAssets(assets, std::string(R"({"ads": )") + GetParam().ads + "}");
  runstate::reset();
  sl::Engine engine(sl::EngineConfig{assets.root()});
  sl::Options opt;
  opt.noAds = GetParam().noAds;
  ads::install(engine, opt);
  ASSERT_TRUE(engine.loadSceneNow("Menu")) << engine.lastError();
  // 200 frames at a sixtieth of a second are about 3.3 seconds of game time, which is enough for
  // the offline network's rewarded placement to become ready.
  for (int i = 0; i < 200; ++i) engine.frame(1.0 / 60.0);
  sl::VideoNetwork& video = sl::videoNetwork(engine);
  // Readiness and the overlay are both checked against the same flag, since the overlay is present
  // only together with the offline network.
  EXPECT_EQ(video.isReady("rewardedVideo"), GetParam().offline);
  EXPECT_EQ(engine.service<sl::UiOverlay>() != nullptr, GetParam().offline);
  // Only about 3.3 seconds have passed by now, well inside the 90-second cap, so even the offline
  // network must not open a modal ad.
  engine.scene().findPath("Panel")->setActive(true);  // a full-screen ad is asked for
  engine.frame(1.0 / 60.0);
  EXPECT_FALSE(engine.service<sl::UiOverlay>() && engine.service<sl::UiOverlay>()->modal())
      << "the cap keeps full-screen ads away in the first 90 s";
}

// The first two rows have identical settings, so the flag alone accounts for the difference
// between them. The third turns ads off through the settings with the flag unset.
INSTANTIATE_TEST_SUITE_P(Ads, AdsInstallTest,
                         ::testing::Values(InstallCase{"Offline", R"({"videonetID": "g"})", false, true},
                                           InstallCase{"NoAdsFlag", R"({"videonetID": "g"})", true, false},
                                           InstallCase{"NoneInSettings", R"("none")", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace adstest
