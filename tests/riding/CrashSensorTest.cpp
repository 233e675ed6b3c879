// The crash source: a hard hit of the rider's head raises the crash and starts the slow-motion.
#include <gtest/gtest.h>

#include <string>

#include "core/TempAssets.hpp"
#include "platform/core/Engine.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"

// Drops a lone head onto a slab, then reads the static crash flag and the engine's time scale
// after 90 frames. The first two cases differ only in height, the first and third only in the
// layer of what is hit.
TEST(CrashSensor, AHardHitCrashesASoftOneDoesNot) {
  struct Case { const char* name; float dropHeight; const char* groundLayer; bool crash; };
  const Case cases[] = {
      {"falls 2 m onto the ground", 2.0f, "Default", true},
      {"drops 20 cm", 0.2f, "Default", false},
      {"falls 2 m onto his own bike", 2.0f, "Motorcycle", false},
  };
  for (const auto& c : cases) {
    // The crash flag is static and outlives the engine, so one case's crash must not leak into the
    // next.
    runstate::reset();
    sltest::TempAssets assets;
    // The slab's top is at y = 0 (centre -0.5, height 1) and the head's radius is 0.15, so a
    // centre at 0.15 + 2.0 = 2.15 leaves a gap of exactly 2 m.
    assets.write("scenes/C.json", std::string(R"({"objects": [
      {"name": "GameManager", "components": [{"type": "MenuManager"}]},
      {"name": "Ground", "layer": ")") + c.groundLayer + R"(", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [10, 1, 4]}]},
      {"name": "head", "layer": "Ragdoll", "position": [0, )" + std::to_string(0.15f + c.dropHeight) + R"(, 0],
       "components": [{"type": "Rigidbody", "mass": 1}, {"type": "SphereCollider", "radius": 0.15},
                      {"type": "CrashSensor", "bridge": "/GameManager"}]}]})");
    sl::Engine engine(sl::EngineConfig{assets.root()});
    ASSERT_TRUE(engine.loadSceneNow("C")) << engine.lastError();
    for (int i = 0; i < 90; ++i) engine.frame(1.0 / 60);
    EXPECT_EQ(BikeController::crash, c.crash) << c.name;
    EXPECT_EQ(engine.time().timeScale() < 0.9f, c.crash) << c.name << ": slow-motion";
  }
  runstate::reset();
}
