// The particle simulation: counts, lifetimes, emission control, determinism, and presets
// that produce something drawable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/ParticleSystem.hpp"

namespace {

using namespace sl::gfx;

// Steps particle systems through simulated time and checks counts, motion, colour and the shipped
// presets. steady supplies settings without lifetime jitter, so expiry times can be worked out by
// hand, and run advances a system in small fixed steps. A system gains particles through emit at
// once, or through play over time, and the results are read either as a count or as billboards
// appended to a vector. Nothing depends on the real clock.
ParticleSettings steady(float lifetime) {
  ParticleSettings s;
  s.lifetime = lifetime;
  s.lifetimeJitter = 0.0f;
  s.rate = 20.0f;
  s.maxParticles = 1000;
  return s;
}

// Takes whole steps, so the time simulated can pass the request: 0.31 s at 60 steps a second is 19
// steps, about 0.317 s. The small margin keeps a sum that lands just short of the target from
// adding one more step.
void run(ParticleSystem& p, float seconds, float dt = 1.0f / 60.0f) {
  for (float t = 0.0f; t < seconds - 1e-6f; t += dt) p.update(dt);
}

TEST(Particles, EmittedParticlesLiveForTheirLifetime) {
  ParticleSystem p(steady(0.5f));
  p.emit(25);
  EXPECT_EQ(p.aliveCount(), 25);
  // 27 steps reach 0.45 s, short of the 0.5 s lifetime; the 6 steps of the next run reach 0.55 s
  // and pass it.
  run(p, 0.45f);
  EXPECT_EQ(p.aliveCount(), 25);
  run(p, 0.1f);
  EXPECT_EQ(p.aliveCount(), 0);
}

TEST(Particles, JitteredLifetimesNeverExceedTheSetting) {
  ParticleSettings s = steady(1.0f);
  // Jitter may shorten a life but not lengthen it, so 1 s stays the upper limit. The two runs
  // below add up to about 1.03 s, after which none may be left.
  s.lifetimeJitter = 0.8f;
  ParticleSystem p(s);
  p.emit(200);
  run(p, 0.5f);
  EXPECT_LT(p.aliveCount(), 200);  // some were given short lives
  run(p, 0.52f);
  EXPECT_EQ(p.aliveCount(), 0);
}

TEST(Particles, PlayEmitsAtTheRateAndStopEndsEmission) {
  // The 10 s lifetime outlasts the test, so the count equals the number emitted.
  ParticleSystem p(steady(10.0f));
  EXPECT_FALSE(p.isPlaying());
  p.play();
  EXPECT_TRUE(p.isPlaying());
  run(p, 1.0f);
  // 20 a second for one second gives 20, or 19 when rounding leaves the last one just short of
  // due.
  EXPECT_GE(p.aliveCount(), 19);
  EXPECT_LE(p.aliveCount(), 20);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  const int before = p.aliveCount();
  run(p, 2.0f);
  EXPECT_EQ(p.aliveCount(), before);  // no new ones, the old ones still live
}

TEST(Particles, StoppedSystemEmptiesAfterTheLastLifetime) {
  ParticleSystem p(steady(0.3f));
  p.play();
  run(p, 1.0f);
  EXPECT_GT(p.aliveCount(), 0);
  p.stop();
  run(p, 0.31f);
  EXPECT_EQ(p.aliveCount(), 0);
}

TEST(Particles, CapReplacesTheOldest) {
  ParticleSettings s = steady(10.0f);
  s.maxParticles = 10;
  ParticleSystem p(s);
  // No update runs, so nothing can expire and the cap alone brings 25 down to 10.
  p.emit(25);
  EXPECT_EQ(p.aliveCount(), 10);
}

TEST(Particles, SameSeedSameParticles) {
  // Settings, emitter, burst and time steps are the same on each call, which leaves the seed as
  // the one thing that varies.
  auto frame = [](std::uint64_t seed) {
    ParticleSystem p(particles::fireworks(), seed);
    p.setEmitter({1, 2, 3});
    p.emit(30);
    run(p, 0.4f);
    std::vector<Billboard> out;
    p.appendBillboards(out);
    return out;
  };
  const auto a = frame(7), b = frame(7), c = frame(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  // Different counts already prove a difference. Setting the flag here also keeps the loop from
  // reading c when it may be shorter than a.
  bool differs = a.size() != c.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Exact equality, with no tolerance: the same seed must repeat the same arithmetic.
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].color, b[i].color);
    if (!differs && (a[i].position != c[i].position)) differs = true;
  }
  EXPECT_TRUE(differs) << "another seed should scatter differently";
}

TEST(Particles, FallUnderGravity) {
  ParticleSettings s = steady(5.0f);
  s.speed = 0.0f;
  s.gravity = {0, -10, 0};
  ParticleSystem p(s);
  p.setEmitter({0, 5, 0});
  p.emit(1);
  // The finer step keeps the integration error small: first-order stepping is off by g t dt / 2,
  // about 0.04 here, which fits the 0.1 allowed.
  run(p, 1.0f, 1.0f / 120.0f);
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].position.y, 0.0f, 0.1f);  // 5 - g t^2 / 2
  EXPECT_NEAR(out[0].velocity.y, -10.0f, 0.01f);
}

TEST(Particles, ColourAndSizeRunFromStartToEnd) {
  ParticleSettings s = steady(1.0f);
  s.startColor = {1, 0, 0, 1};
  s.endColor = {0, 0, 1, 0};
  s.startSize = 1.0f;
  s.endSize = 3.0f;
  s.sizeJitter = 0.0f;
  ParticleSystem p(s);
  p.emit(1);
  std::vector<Billboard> out;
  // Read before the first update, so age is 0 and the start values must come out exactly.
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].color, s.startColor);
  EXPECT_FLOAT_EQ(out[0].size, 1.0f);
  run(p, 0.75f);
  // Billboards are appended, so without this the old one would still be first.
  out.clear();
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 1u);
  // At three quarters of the lifetime blue is 0.75, alpha 1 - 0.75 = 0.25, and size 1 + 0.75 * 2 =
  // 2.5.
  EXPECT_NEAR(out[0].color.b, 0.75f, 0.02f);
  EXPECT_NEAR(out[0].color.a, 0.25f, 0.02f);
  EXPECT_NEAR(out[0].size, 2.5f, 0.05f);
}

TEST(Particles, ConeKeepsDirectionsWithinTheSpread) {
  ParticleSettings s = steady(5.0f);
  s.shape = EmitShape::Point;
  s.spreadDeg = 20.0f;
  s.speedJitter = 0.0f;
  // Gravity would bend the velocities away from the directions they were emitted in.
  s.gravity = glm::vec3(0.0f);
  ParticleSystem p(s);
  p.setEmitter({0, 0, 0}, {1, 0, 0});
  p.emit(300);
  p.update(0.1f);
  std::vector<Billboard> out;
  p.appendBillboards(out);
  for (const Billboard& b : out) {
    const glm::vec3 d = glm::normalize(b.velocity);
    // For a unit vector, x is the cosine of its angle to the emitter's x axis. The spread is
    // measured from the axis to the edge of the cone, so 20 degrees demands at least about 0.94.
    EXPECT_GE(d.x, std::cos(glm::radians(20.0f)) - 1e-4f);
  }
}

// States the expected blending separately from the preset, so a changed flag is noticed both in
// the settings and in the billboards.
struct Preset {
  std::string name;
  std::function<ParticleSettings()> make;
  bool additive;
};

class PresetCase : public ::testing::TestWithParam<Preset> {};

TEST_P(PresetCase, MakesVisibleBillboards) {
  const Preset& c = GetParam();
  const ParticleSettings s = c.make();
  EXPECT_EQ(s.additive, c.additive);
  ParticleSystem p(s);
  p.setEmitter({0, 1, 0}, {-1, 1, 0});
  // A burst and the steady stream together, so billboards of several ages are checked after 0.2 s.
  p.emit(20);
  p.play();
  run(p, 0.2f);
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_FALSE(out.empty());
  for (const Billboard& b : out) {
    EXPECT_GT(b.size, 0.0f);
    EXPECT_GT(b.color.a, 0.0f);
    EXPECT_LE(b.color.a, 1.0f);
    EXPECT_EQ(b.additive, c.additive);
  }
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetCase,
                         ::testing::Values(Preset{"dirt", particles::dirtSpray, false},
                                           Preset{"flip", particles::flipBurst, false},
                                           Preset{"fireworks", particles::fireworks, false},
                                           Preset{"fire", particles::fire, true},
                                           Preset{"sparkle", particles::coinSparkle, true}),
                         [](const auto& info) { return info.param.name; });

TEST(Particles, FireworksBurstsShareOneColour) {
  // No update runs before the colours are read, so fading over age cannot make them differ. Alpha
  // is left out of the comparison.
  ParticleSystem p(particles::fireworks(), 3);
  p.emit(40);
  std::vector<Billboard> out;
  p.appendBillboards(out);
  ASSERT_EQ(out.size(), 40u);
  for (const Billboard& b : out) EXPECT_EQ(glm::vec3(b.color), glm::vec3(out[0].color));
}

}  // namespace
