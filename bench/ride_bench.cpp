// A 60-second ride of the test track, headless: how much faster than real time it simulates.
#include "BenchMain.hpp"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "riding/RideFeel.hpp"

namespace {

double rideSeconds(const feel::ScratchAssets& a) {
  feel::Ride r(a, "RideTest");
  if (!r.ok()) return -1;
  r.hold(sl::Key::Up);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 3600; ++i) r.step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_Ride60s(benchmark::State& state) {
  feel::ScratchAssets a;
  for (auto _ : state) benchmark::DoNotOptimize(rideSeconds(a));
}
BENCHMARK(BM_Ride60s)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int figures() {
  feel::ScratchAssets a;
  double best = 1e9;
  for (int k = 0; k < 3; ++k) best = std::min(best, rideSeconds(a));
  std::printf("ride_sim_realtime_ratio %.1f x\n", 60.0 / best);
  std::printf("ride_frame_us %.1f us\n", best / 3600 * 1e6);
  return 0;
}

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
