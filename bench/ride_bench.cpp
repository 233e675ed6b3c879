// Riding the test track headless: how much faster than real time it simulates. Only riding
// counts: once the bike crashes the ride starts again, until 60 s of riding are timed.
#include "BenchMain.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "riding/RideFeel.hpp"

namespace {

struct Timed {
  double wall = 0;     // seconds of real time spent in riding frames
  double ridden = 0;   // seconds of game time ridden
  int frames = 0;
  int rides = 0;
};

Timed rideFor(const feel::ScratchAssets& a, double seconds) {
  using Clock = std::chrono::steady_clock;
  Timed t;
  while (t.ridden < seconds && t.rides < 50) {
    feel::Ride r(a, "RideTest");
    if (!r.ok()) break;
    ++t.rides;
    r.hold(sl::Key::Up);
    while (t.ridden < seconds && BikeController::isControllable && !BikeController::crashed) {
      double before = r.time();
      auto t0 = Clock::now();
      r.step();
      t.wall += std::chrono::duration<double>(Clock::now() - t0).count();
      t.ridden += r.time() - before;
      ++t.frames;
    }
  }
  return t;
}

void BM_Ride60s(benchmark::State& state) {
  feel::ScratchAssets a;
  for (auto _ : state) benchmark::DoNotOptimize(rideFor(a, 60).wall);
}
BENCHMARK(BM_Ride60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int figures() {
  feel::ScratchAssets a;
  Timed best;
  best.wall = 1e9;
  for (int k = 0; k < 3; ++k) {
    Timed t = rideFor(a, 60);
    if (t.ridden > 0 && t.wall / t.ridden < best.wall / std::max(best.ridden, 1e-9)) best = t;
  }
  if (best.ridden <= 0) {
    std::fprintf(stderr, "ride bench: the test track did not load\n");
    return 1;
  }
  std::printf("ride_sim_realtime_ratio %.1f x\n", best.ridden / best.wall);
  std::printf("ride_frame_us %.1f us\n", best.wall / best.frames * 1e6);
  return 0;
}

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
