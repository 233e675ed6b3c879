// The rider's body trigger: its tag table, fails and reloads, the finish per end-point group.
#include <gtest/gtest.h>

#include "TrackRig.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"

using sltest::TrackRig;

// The statics are set before load() because the scene's start reads or clears them. mainfail is
// carried over and shown as "2/3", Coinss drops from 300 to 0, finish is cleared, and prefabScorer
// takes the 420 saved under TotalScore.
TEST(BodyTrigger, StartShowsTheFailCountAndLoadsTheCoinTotal) {
  TrackRig rig;
  BodyTrigger::mainfail = 2;
  BodyTrigger::Coinss = 300;
  BodyTrigger::finish = true;
  rig.store().setInt("TotalScore", 420);
  rig.load();
  EXPECT_EQ(rig.text("HUD/Fails"), "2/3");
  EXPECT_EQ(BodyTrigger::Coinss, 0);
  EXPECT_FALSE(BodyTrigger::finish);
  EXPECT_EQ(BodyTrigger::prefabScorer, 420);
  EXPECT_FALSE(rig.active("HUD/CoinFx"));
  EXPECT_FALSE(rig.active("HUD/CoinBar"));
  EXPECT_FALSE(rig.active("HUD/StarBar"));
  // The default of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(rig.store().getInt("TotalStars", -1), 0);
}

// The two counters have different lifetimes. Coinss belongs to the attempt and starts at 0, so
// three coins give 3 * 50 = 150; coincount is not reset by the load, so it goes from 5 to 8.
TEST(BodyTrigger, CoinsAddFiftyAndCountAcrossTheProgramRun) {
  TrackRig rig;
  BodyTrigger::coincount = 5;
  rig.load();
  rig.touch("Things/coin1");
  rig.touch("Things/coin2");
  rig.touch("Things/coin3");
  EXPECT_EQ(BodyTrigger::Coinss, 150);
  EXPECT_EQ(BodyTrigger::coincount, 8);
  EXPECT_TRUE(rig.active("HUD/CoinFx"));
  EXPECT_TRUE(rig.at("GameManager")->get<sl::SoundPlayer>()->isPlaying() ||
              rig.at("GameManager")->get<sl::SoundPlayer>()->clip.name == "coin");
  // The lookup waits one frame, so the coin need not be gone within the trigger call itself.
  rig.frames(1);
  EXPECT_EQ(rig.at("Things/coin1"), nullptr) << "a picked coin is destroyed";
}

TEST(BodyTrigger, OneCoinInEachOfThreeAttemptsMeetsTheCoinTaskAtTheFinish) {
  TrackRig rig;
  rig.load();
  for (int attempt = 0; attempt < 3; ++attempt) {
    rig.touch("Things/coin" + std::to_string(attempt + 1));
    // The first two ground contacts are fails one and two, each of which reloads the scene and
    // puts the coins back. A third would open the fail panel instead, so the last attempt goes on
    // to the finish.
    if (attempt < 2) { rig.touch("Things/ground"); rig.frames(2); }
  }
  EXPECT_EQ(BodyTrigger::coincount, 3);
  EXPECT_EQ(BodyTrigger::Coinss, 50) << "the attempt's coins start again at each reload";
  rig.touch("Things/finish");
  rig.frames(1);
  // The running count reaches the store through the finish, which is why it is read after that
  // touch and one more frame.
  EXPECT_EQ(rig.store().getInt("coincount"), 3);
}

TEST(BodyTrigger, HurdleLocksForHalfASecondAndTakesTheHitMaterial) {
  TrackRig rig;
  rig.load();
  // The lambda looks the object up on each call and returns the colour by value, so green keeps
  // the colour from before the hit even after the material changes.
  auto colour = [&](const char* p) { return rig.at(p)->get<sl::MeshRenderer>()->material().color; };
  const glm::vec4 green = colour("Things/hurdle");
  rig.touch("Things/hurdle");
  EXPECT_TRUE(rig.trigger()->hurcol);
  EXPECT_EQ(colour("Things/hurdle"), glm::vec4(1, 0, 0, 1));
  // oldmaterial must hold what the hurdle looked like before the hit, not the red it has now.
  for (auto& m : rig.trigger()->oldmaterial) EXPECT_EQ(m.color, green);
  // The lock lasts half a second. At 18 frames (0.3 s) hurcol still holds and the second hurdle
  // stays blue; another 18 frames reach 0.6 s, the lock has gone, and the same hurdle now turns
  // red.
  rig.frames(18);  // 0.3 s
  rig.touch("Things/hurdle2");
  EXPECT_EQ(colour("Things/hurdle2"), glm::vec4(0, 0, 1, 1)) << "a second hurdle inside the lock is ignored";
  rig.frames(18);  // 0.6 s after the first
  EXPECT_FALSE(rig.trigger()->hurcol);
  rig.touch("Things/hurdle2");
  EXPECT_EQ(colour("Things/hurdle2"), glm::vec4(1, 0, 0, 1));
}

TEST(BodyTrigger, CheckpointSwapsItsFlags) {
  TrackRig rig;
  rig.load();
  rig.touch("Things/cp1");
  EXPECT_FALSE(rig.active("Things/cp1/before"));
  EXPECT_TRUE(rig.active("Things/cp1/after"));
}

// One rig serves the whole table, so the mainfail check at the end covers every touch made here.
// Each prop is checked as hidden just before its own touch, which shows that no earlier row
// revealed it.
TEST(BodyTrigger, TagsSetOffAnimationsPropsAndCrates) {
  struct Case { const char* thing; const char* shown; };
  const Case cases[] = {{"Things/a1", "Props/barrel1"}, {"Things/a2", "Props/barrel2"}, {"Things/a3", "Props/barrel3"},
                        {"Things/a4", "Props/barrel4"}, {"Things/fireTag", "Props/fire"}};
  TrackRig rig;
  rig.load();
  for (const Case& c : cases) {
    EXPECT_FALSE(rig.active(c.shown)) << c.thing;
    rig.touch(c.thing);
    EXPECT_TRUE(rig.active(c.shown)) << c.thing;
  }
  rig.touch("Things/anim");
  EXPECT_TRUE(rig.at("Things/anim/moving")->get<sl::Animation>()->enabled());
  rig.touch("Things/carry");
  EXPECT_TRUE(rig.at("Things/carry/moving")->get<sl::Animation>()->enabled());
  // This tag acts on leaving, and the animation it starts sits on the parent of the touched
  // object, so entry and exit are checked apart.
  rig.touch("Things/downParent/down");
  EXPECT_FALSE(rig.at("Things/downParent")->get<sl::Animation>()->enabled()) << "entering a DownAnim does nothing";
  rig.leave("Things/downParent/down");
  EXPECT_TRUE(rig.at("Things/downParent")->get<sl::Animation>()->enabled());
  rig.touch("Things/crate");
  rig.frames(1);
  EXPECT_EQ(rig.at("Things/crate"), nullptr);
  EXPECT_EQ(BodyTrigger::mainfail, 0) << "none of these is a fail";
}

TEST(BodyTrigger, FirstFailShowsOneOfThreeAndReloads) {
  TrackRig rig;
  rig.load();
  // The old pointer is kept for comparison and is not followed after the reload, which replaces
  // the scene and its GameManager.
  sl::Object* before = rig.at("GameManager");
  rig.touch("Things/ground");
  EXPECT_EQ(BodyTrigger::mainfail, 1);
  EXPECT_EQ(rig.text("HUD/Fails"), "1/3");
  rig.frames(2);
  EXPECT_NE(rig.at("GameManager"), before) << "the scene was loaded again";
  EXPECT_EQ(rig.text("HUD/Fails"), "1/3") << "the new scene shows the count again";
  EXPECT_FALSE(rig.active("Panels/Fail"));
}

TEST(BodyTrigger, ThirdFailOpensTheFailPanelWithItsThreeSounds) {
  TrackRig rig;
  // Starting from two fails makes a single ground contact the third, without going through two
  // reloads first.
  BodyTrigger::mainfail = 2;
  rig.load();
  sl::Object* before = rig.at("GameManager");
  rig.touch("Things/ground");
  EXPECT_EQ(rig.text("HUD/Fails"), "3/3");
  EXPECT_TRUE(BikeController::crashed);
  EXPECT_TRUE(rig.active("Panels/Fail"));
  EXPECT_FALSE(rig.active("HUD/Controls"));
  EXPECT_FALSE(rig.active("HUD/Timer"));
  EXPECT_TRUE(rig.active("HUD/CoinBar"));
  EXPECT_FALSE(rig.active("HUD/StarBar"));
  EXPECT_FALSE(rig.at(rig.bikeName() + "/body")->get<sl::SoundPlayer>()->enabled());
  auto* t = rig.trigger();
  // The three sound players are asserted together because the next lines dereference them.
  ASSERT_TRUE(t->bonesCrackSC && t->hitSC && t->oohCrowdSC);
  EXPECT_EQ(t->bonesCrackSC->clip.name, "bones");
  EXPECT_EQ(t->hitSC->clip.name, "impact");
  EXPECT_EQ(t->oohCrowdSC->clip.name, "groan");
  // Two frames are what the first fail needs to reload, so an unchanged GameManager after them
  // shows that no reload was pending.
  rig.frames(2);
  EXPECT_EQ(rig.at("GameManager"), before) << "the third fail does not reload";
}

// Order matters: once the finish is set, a later ground contact neither counts as a fail nor
// reloads, so a rider who tumbles past the line keeps the win.
TEST(BodyTrigger, ContactAfterTheFinishIsNotAFail) {
  TrackRig rig;
  rig.load();
  rig.touch("Things/finish");
  sl::Object* before = rig.at("GameManager");
  rig.touch("Things/ground");
  rig.frames(2);
  EXPECT_EQ(BodyTrigger::mainfail, 0);
  EXPECT_TRUE(BodyTrigger::finish);
  EXPECT_EQ(rig.at("GameManager"), before) << "the finish is kept";
}

TEST(BodyTrigger, NoFinishWhileTheCrashIsRequested) {
  TrackRig rig;
  rig.load();
  // The flag is raised by hand after the load. It blocks the finish and the game over but not the
  // counting: mainfail goes from 2 to 3 while the fail panel stays shut.
  BikeController::crash = true;
  rig.touch("Things/finish");
  EXPECT_FALSE(BodyTrigger::finish);
  BodyTrigger::mainfail = 2;
  rig.touch("Things/ground");
  EXPECT_EQ(BodyTrigger::mainfail, 3) << "the fail still counts";
  EXPECT_FALSE(rig.active("Panels/Fail")) << "but the game over is skipped";
}

// One row of the finish table: the level to ride and what its end-point group has to show and
// unlock.
struct FinishCase {
  const char* name;
  int level;
  const char* cam;        // the end camera shown
  const char* fireworks;  // shown, or nullptr
  const char* unlock;     // the key the finish writes, or ""
};

class Finish : public ::testing::TestWithParam<FinishCase> {};

// The finish works in two stages. The touch itself takes control away, freezes the bike, hides the
// HUD and switches to the end camera; the complete panel and the main camera follow about four
// seconds later.
TEST_P(Finish, EndCameraFireworksCompletePanelAndUnlock) {
  const FinishCase& c = GetParam();
  TrackRig rig(c.level);
  rig.load();
  rig.touch("Things/finish");
  EXPECT_TRUE(BodyTrigger::finish);
  EXPECT_FALSE(BikeController::isControllable);
  EXPECT_FALSE(rig.active("HUD/Timer"));
  EXPECT_FALSE(rig.active("HUD/Controls"));
  EXPECT_FALSE(rig.at(rig.bikeName() + "/body")->get<sl::SoundPlayer>()->enabled());
  EXPECT_TRUE(rig.at(rig.bikeName() + "/body")->get<sl::Rigidbody>()->isKinematic);
  // The mask test accepts other constraints beside this one, as long as rotation about Z is
  // frozen.
  EXPECT_TRUE(rig.at(rig.bikeName() + "/rearWheel")->get<sl::Rigidbody>()->getConstraints() & sl::FreezeRotationZ);
  for (const char* cam : {"End/CamA", "End/CamB", "End/CamC"})
    EXPECT_EQ(rig.active(cam), std::string(cam) == c.cam) << cam;
  // The null check has to come before the comparison, since a std::string must not be compared
  // with a null pointer. In group C rows it makes both fireworks expected off.
  for (const char* fw : {"End/FireworksA", "End/FireworksB"})
    EXPECT_EQ(rig.active(fw), c.fireworks && std::string(fw) == c.fireworks) << fw;
  EXPECT_FALSE(rig.active("Maincam"));
  // 3 * 60 + 54 = 234 frames are 3.9 s, just short of the delay; the 8 frames further down make
  // 242, about 4.03 s, just past it.
  rig.frames(3 * 60 + 54);  // 3.9 s
  EXPECT_FALSE(rig.active("Panels/Complete"));
  rig.frames(8);  // past 4 s
  EXPECT_TRUE(rig.active("Panels/Complete"));
  EXPECT_TRUE(rig.active("Maincam"));
  EXPECT_FALSE(rig.active("End/CamB")) << "only group B's camera goes off";
  // Cameras A and C keep the state the finish gave them, even though the main camera is on again.
  EXPECT_EQ(rig.active("End/CamA"), std::string(c.cam) == "End/CamA");
  EXPECT_EQ(rig.active("End/CamC"), std::string(c.cam) == "End/CamC");
  // Each key must read 1 exactly when it is the row's own, so a finish that unlocked a
  // neighbouring level as well would fail here. Level 13, for example, expects l14 and zeros for
  // the rest.
  for (const char* k : {"l1", "l14", "l15", "l16", "l19", "l21", "l22"})
    EXPECT_EQ(rig.store().getInt(k), std::string(k) == c.unlock ? 1 : 0) << k;
}

// The rows sit at the edges of the level ranges. In group C the key is one above the level (0
// writes l1, 13 writes l14), while the rows for 15, 19 and 21 write the key with their own number.
// Levels 14 and 29, the last of their ranges, unlock nothing. The name function must give unique
// names of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Groups, Finish,
    ::testing::Values(FinishCase{"C_level0", 0, "End/CamC", nullptr, "l1"},
                      FinishCase{"C_level13", 13, "End/CamC", nullptr, "l14"},
                      FinishCase{"C_level14", 14, "End/CamC", nullptr, ""},
                      FinishCase{"B_level15", 15, "End/CamB", "End/FireworksB", "l15"},
                      FinishCase{"B_level29", 29, "End/CamB", "End/FireworksB", ""},
                      FinishCase{"A_level21", 21, "End/CamA", "End/FireworksA", "l21"},
                      FinishCase{"A_level19", 19, "End/CamA", "End/FireworksA", "l19"}),
    [](const auto& info) { return std::string(info.param.name); });
