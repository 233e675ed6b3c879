// Keyframed placement and UI alpha, played in scaled game time when enabled.
#include <gtest/gtest.h>

#include "core/TempAssets.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/core/Engine.hpp"
#include "platform/ui/UiElement.hpp"

namespace {
constexpr double kDt = 0.02;

class Anim : public ::testing::Test {
 protected:
  Anim() : engine(sl::EngineConfig{assets.root()}) {}
  // Takes raw JSON members for one Animation and opens them as scene A; withUi puts a UiElement
  // ahead of it for the alpha channel. A refused scene becomes an exception, which the test of bad
  // keys relies on.
  sl::Object& load(const std::string& fields, bool withUi = false) {
    std::string comps = R"({"type": "Animation", )" + fields + "}";
    if (withUi) comps = R"({"type": "UiElement"}, )" + comps;
    assets.write("scenes/A.json", R"({"objects": [{"name": "Bridge", "components": [)" + comps + "]}]}");
    if (!engine.loadSceneNow("A")) throw std::runtime_error(engine.lastError());
    return *engine.scene().find("Bridge");
  }
  void seconds(double s) {
    for (int i = 0, n = int(s / kDt + 0.5); i < n; ++i) engine.frame(kDt);
  }
  sltest::TempAssets assets;
  sl::Engine engine;
};
}  // namespace

TEST_F(Anim, PlaysOnceThroughItsKeysAndStops) {
  auto& o = load(R"("ease": "linear", "keys": [{"time": 0, "position": [0, 0, 0]}, {"time": 1, "position": [0, -4, 0]},
                                               {"time": 2, "position": [2, -4, 0], "rotation": [0, 0, 90]}])");
  // Half way to the second key y is -2, and at 1.5 s x is half way from 0 to 2. At 2.5 s the last
  // key is passed and its position stays.
  seconds(0.5);
  EXPECT_NEAR(o.localPosition().y, -2, 1e-3);
  seconds(1.0);
  EXPECT_NEAR(o.localPosition().x, 1, 1e-3);
  EXPECT_NEAR(o.localEulerAngles().z, 90, 1e-2) << "a channel set by one key only holds that value";
  seconds(1.0);
  auto* a = o.get<sl::Animation>();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_NEAR(o.localPosition().x, 2, 1e-4);
}

TEST_F(Anim, LoopsAndFollowsTheTimeScale) {
  auto& o = load(R"("loop": true, "ease": "linear", "keys": [{"time": 0, "rotation": [0, 0, -30]}, {"time": 1, "rotation": [0, 0, 30]}])");
  seconds(1.5);
  // 1.5 s is the middle of the sweep from -30 to 30, so the angle is 0. It may read just under 360
  // as well as just over 0, and deltaAngle makes both small.
  EXPECT_NEAR(sl::deltaAngle(0, o.localEulerAngles().z), 0, 1e-2) << "half way through the second loop";
  engine.time().setTimeScale(0.01f);
  engine.frame(kDt);
  // 60 degrees a second at a hundredth of the speed give 0.6 degrees in 1 s; the single frame
  // before this adds only 0.012, within the tolerance.
  seconds(1.0);
  EXPECT_NEAR(sl::deltaAngle(0, o.localEulerAngles().z), 0.6f, 0.05f) << "paused: a hundredth of the speed";
}

TEST_F(Anim, FadesAUiElementAndRestartsWhenShownAgain) {
  auto& o = load(R"("keys": [{"time": 0, "alpha": 0}, {"time": 0.5, "alpha": 1}])", true);
  auto* ui = o.get<sl::UiElement>();
  // No frame has run yet, so the first key must already be applied by the load.
  EXPECT_FLOAT_EQ(ui->alpha, 0);
  seconds(1);
  EXPECT_FLOAT_EQ(ui->alpha, 1);
  o.setActive(false);
  o.setActive(true);
  EXPECT_FLOAT_EQ(ui->alpha, 0) << "enabling plays from the start";
}

TEST_F(Anim, BadKeysAreRefused) {
  struct Case { const char* fields; const char* says; };
  const Case cases[] = {{R"("keys": [{"time": 1}, {"time": 0.5}])", "times must not decrease"},
                        {R"("keys": [{"position": [0, 0, 0]}])", "every key needs a \"time\""},
                        {R"("keys": [{"time": 0, "colour": 1}])", "unknown key channel \"colour\""}};
  // One engine takes the bad scenes in turn, so lastError() must hold the message of the latest
  // load.
  for (auto& c : cases) {
    EXPECT_THROW(load(c.fields), std::runtime_error);
    EXPECT_NE(engine.lastError().find(c.says), std::string::npos) << engine.lastError();
  }
}
