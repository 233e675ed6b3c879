// The main menu: panels at start and on return from a level, level locks, the task panel,
// coin offers, the way on into the garage or the ride, the music switch and its saved choice.
#include "menus/MenuFixture.hpp"

#include "ads/ADManager.hpp"
#include "menus/MenuManager2.hpp"
#include "menus/MenuRules.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/anim/Animation.hpp"
#include "results/failcomplete.hpp"
#include "track/BodyTrigger.hpp"

namespace menutest {
namespace {

// Drives the main menu through the calls its buttons make and checks what is then visible, stored
// or loaded. The helpers turn visibility into short strings such as "P0 P4", so one comparison
// catches a missing panel as well as an extra one. Saved keys and static flags are set before
// open(), because the menu reads them as it starts. Panels, locks, offers and the way on are then
// checked against that starting state, and some tests open a second scene to see what was kept.
class Menu : public MenuTest {
 protected:
  // Looked up on every call rather than stored, so a test that opens a second scene reaches the
  // menu of that scene.
  MenuManager2& menu() { return *object("Menu").get<MenuManager2>(); }
  void press(const std::string& name) { menu().ButtonFunction(name); }
  std::string panels() { return shownPanels("P", 10); }
  std::string shownLines() {
    std::string out;
    // The names come out in this fixed order whatever the level, so expected strings can be
    // compared directly.
    for (const char* n : {"noCrashTxt", "Mode2_txt", "lvl16_25_26_29", "lvltimetxt", "backfliptext", "timelevl5txt"})
      if (shown(n)) out += (out.empty() ? "" : " ") + std::string(n);
    return out;
  }
  std::string shownLocks() {
    std::string out;
    for (int k = 0; k < 28; ++k)
      if (!shown("L" + std::to_string(k))) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out.empty() ? "none" : out;  // the locks that were opened
  }
};

TEST(LockMapping, EachLockCoversTheLevelAfterTheOneThatOpensIt) {
  struct Case { int lock, level; };
  // Up to lock 13 the level is the lock plus one, and from lock 14 plus two, because level 15 has
  // no lock: 13 gives 14, 14 gives 16. The values just outside, -1 and 28, give -1.
  for (Case c : {Case{0, 1}, Case{13, 14}, Case{14, 16}, Case{27, 29}, Case{28, -1}, Case{-1, -1}}) {
    SCOPED_TRACE(c.lock);
    EXPECT_EQ(menus::levelOfLock(c.lock), c.level);
    // The way back is checked for real levels alone, since -1 stands for no level.
    if (c.level >= 0) {
      EXPECT_EQ(menus::lockOfLevel(c.level), c.lock);
    }
  }
  EXPECT_EQ(menus::lockOfLevel(0), -1);
  EXPECT_EQ(menus::lockOfLevel(15), -1);
  EXPECT_EQ(menus::lockOfLevel(30), -1);
}

TEST_F(Menu, StartShowsTheMainPanelAndOpensOnlyLocksWhoseKeyHoldsOne) {
  // Key l5 belongs to level 5, which is lock 4. Key l7 holds 2 and its lock stays shut: the value
  // must be exactly one, not merely non-zero.
  store().setInt("l5", 1);
  store().setInt("l7", 2);
  open("Main");
  EXPECT_EQ(panels(), "P0");
  EXPECT_EQ(shownLocks(), "4");
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

struct ReturnCase {
  const char* name;
  bool mode1, mode2;
  const char* panels;
  bool mode1After, mode2After;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }


class MenuReturn : public Menu, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturn, TheLevelListButtonOfAResultOpensTheModesPanel) {
  const ReturnCase& c = GetParam();
  // The flags are static and outlive a scene, which is how a result tells the menu where to
  // return. They must be set before open().
  failcomplete::lvls_mode1 = c.mode1;
  failcomplete::lvls_mode2 = c.mode2;
  open("Main");
  EXPECT_EQ(panels(), c.panels);
  EXPECT_EQ(failcomplete::lvls_mode1, c.mode1After);
  EXPECT_EQ(failcomplete::lvls_mode2, c.mode2After);
}

// A single flag survives the start unchanged. With both set, the second mode's panel opens and the
// first flag is cleared.
INSTANTIATE_TEST_SUITE_P(Flags, MenuReturn, ::testing::Values(
    ReturnCase{"FromLevel3", true, false, "P9", true, false},
    ReturnCase{"FromLevel20", false, true, "P1", false, true},
    ReturnCase{"BothFlagsModeTwoWins", true, true, "P1", false, true},
    ReturnCase{"Neither", false, false, "P0", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, LevelFunctionShowsTheTaskPanelWithTheLevelsLineOnly) {
  open("Main");
  menu().LevelFunction(21);
  EXPECT_EQ(MenuManager2::LevelNo, 21);
  EXPECT_EQ(panels(), "P0 P4");  // the level list was closed by the button that chose it
  EXPECT_EQ(shownLines(), "backfliptext");
  // A second choice without closing the panel must hide the line of level 21 before showing its
  // own.
  menu().LevelFunction(0);
  EXPECT_EQ(shownLines(), "noCrashTxt");
}

TEST_F(Menu, LevelFunctionPastTheLastLevelShowsThePanelAndTouchesNoLine) {
  open("Main");
  // Level 4 leaves a known line on the panel, so the call with 30, one past the last level, can be
  // seen to leave it alone.
  menu().LevelFunction(4);
  ASSERT_EQ(shownLines(), "Mode2_txt");
  menu().LevelFunction(30);
  EXPECT_EQ(MenuManager2::LevelNo, 30);
  EXPECT_TRUE(shown("P4"));
  EXPECT_EQ(shownLines(), "Mode2_txt");
}

TEST_F(Menu, PlayClearsTheSavedCheckpointAndBothModeFlagsStayTrue) {
  store().setFloat("CheckPoint", 1.0f);
  open("Main");
  press("Play");
  // The default of -1 tells a stored zero from a key that was never written.
  EXPECT_EQ(store().getFloat("CheckPoint", -1.0f), 0.0f);
  EXPECT_EQ(panels(), "P1");
  press("Mode_2");
  EXPECT_EQ(panels(), "P3");
  EXPECT_TRUE(object("P3/Anim").get<sl::Animation>()->enabled());
  press("Sky_Back");
  press("Mode_1");
  EXPECT_EQ(panels(), "P2");
  EXPECT_TRUE(MenuManager2::Mode_1);
  EXPECT_TRUE(MenuManager2::Mode_2);
}

TEST_F(Menu, ANameOutsideTheTableDoesNothing) {
  open("Main");
  // Names are matched exactly: case, a trailing space and the empty string all count as different.
  for (const char* n : {"play", "PLAY", "", "Play "}) press(n);
  EXPECT_EQ(panels(), "P0");
}

struct OfferCase {
  const char* name;
  const char* button;
  int coins;
  bool video;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }


class MenuOffer : public Menu, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(MenuOffer, AnOfferAsksForAVideoOnlyFromItsThresholdUp) {
  const OfferCase& c = GetParam();
  store().setInt("TotalScore", c.coins);
  // With the placement ready, the coins alone decide whether a video starts.
  ads().placementReady["rewardedVideo"] = true;
  open("Main");
  press(c.button);
  EXPECT_EQ(ads().showing(), c.video);
  // P7 is the refusal, so exactly one of the video and this panel may appear.
  EXPECT_EQ(shown("P7"), !c.video);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, MenuOffer, ::testing::Values(
    OfferCase{"Coin1At99", "coin1", 99, false}, OfferCase{"Coin1At100", "coin1", 100, true},
    OfferCase{"Coin2At2999", "coin2", 2999, false}, OfferCase{"Coin2At3000", "coin2", 3000, true},
    OfferCase{"Coin3At5000", "coin3", 5000, true}, OfferCase{"Coin3WithNothing", "coin3", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, ADBtnAsksForAVideoWithNoCoins) {
  ads().placementReady["rewardedVideo"] = true;
  open("Main");
  press("ADBtn");
  EXPECT_TRUE(ads().showing());
  EXPECT_FALSE(shown("P7"));
}

TEST_F(Menu, WithoutAFacadeOffersAndExitStillChangePanels) {
  // Enough coins for every threshold tested above, so a video that stays away is due to the absent
  // facade and not to a refusal.
  store().setInt("TotalScore", 9000);
  open("MainNoAds");
  ASSERT_EQ(ADManager::Instance(), nullptr);
  press("coin3");
  press("ADBtn");
  EXPECT_FALSE(ads().showing());
  press("Exit");
  EXPECT_EQ(panels(), "P6");
  press("No");
  EXPECT_EQ(panels(), "P0");
}

TEST_F(Menu, TaskNextOpensTheGarageTheFirstTimeAndTheLoadingPanelAfter) {
  open("Main");
  menu().LevelFunction(3);
  menu().TaskNext();
  frame();
  EXPECT_EQ(engine().scene().name(), "Garage");
  // One more frame lets the garage start and mark the visit; the second half of the test relies on
  // that key.
  frame();
  EXPECT_EQ(store().getInt("GarageScene", 0), 1);

  open("Main");
  menu().LevelFunction(3);
  menu().TaskNext();
  frame();
  EXPECT_EQ(engine().scene().name(), "Main");
  EXPECT_EQ(panels(), "P0 P5");
}

TEST_F(Menu, TheMusicChoiceIsReadBackAtTheNextStart) {
  open("Main");
  auto* music = object("Menu").get<sl::SoundPlayer>();
  EXPECT_EQ(music->getVolume(), 1.0f);  // absent counts as on
  // The visible button is the one that offers the change, so Soundoff shows while music is on. Its
  // object name differs in case from the name given to press().
  EXPECT_TRUE(shown("Soundoff"));
  EXPECT_FALSE(shown("SoundOn"));
  press("SoundOff");
  EXPECT_EQ(store().getFloat("MusicVolume", -1.0f), 0.0f);
  EXPECT_EQ(music->getVolume(), 0.0f);

  open("Main");  // the next launch
  // Fetched again because the earlier pointer belongs to the scene that this open() replaced.
  music = object("Menu").get<sl::SoundPlayer>();
  EXPECT_EQ(music->getVolume(), 0.0f);
  EXPECT_TRUE(shown("SoundOn"));
  EXPECT_FALSE(shown("Soundoff"));
  press("SoundOn");
  EXPECT_EQ(store().getFloat("MusicVolume", -1.0f), 1.0f);
  EXPECT_EQ(music->getVolume(), 1.0f);
}

TEST_F(Menu, CoinPanelsCloseBackToTheMainPanel) {
  open("Main");
  press("plus");
  EXPECT_EQ(panels(), "P8");
  menu().BuySystem("failpurchaseclose1");
  EXPECT_EQ(panels(), "P0");
  // No coins are saved, so the offer is refused and there is a panel to close.
  press("coin1");
  menu().BuySystem("failpurchaseclose2");
  EXPECT_EQ(panels(), "P0");
}

}  // namespace
}  // namespace menutest
