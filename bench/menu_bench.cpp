// From the task panel's go-on button to the first frame of the ride the player can steer,
// headless: menu_to_ride_ms is what the player waits beyond the loading panel's 3.7 s, that
// is the frame that swaps the scenes in, the riding scene's first frame (its set-up builds
// the level) and whatever any frame of the wait ran over its 1/60 s.
#include "BenchMain.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "menus/MenuManager2.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "riding/BikeController.hpp"
#include "riding/RideFeel.hpp"
#include "state/RunState.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;

/// One go from TaskNext to the ridable frame, in milliseconds beyond the wait; < 0 on failure.
double menuToRideMs() {
  runstate::reset();
  sl::phys::layers::reset();
  sl::Engine engine{sl::EngineConfig{feel::sourceAssets()}};
  engine.store().setInt("GarageScene", 1);  // not the first visit: the loading panel, not the garage
  if (!engine.loadSceneNow("Main")) return -1;
  for (int i = 0; i < 5; ++i) engine.frame(kDt);
  sl::Object* menuObject = engine.scene().find("Menu");
  MenuManager2* menu = menuObject ? menuObject->get<MenuManager2>() : nullptr;
  if (!menu) return -1;
  menu->LevelFunction(0);
  engine.frame(kDt);

  menu->TaskNext();
  double over = 0, swap = 0;
  for (int guard = 0; engine.scene().name() == "Main" && guard < 600; ++guard) {
    auto t0 = Clock::now();
    engine.frame(kDt);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (engine.scene().name() == "Main") over += std::max(0.0, ms - kDt * 1000.0);
    else swap = ms;  // this frame ended with the riding scene coming alive
  }
  if (engine.scene().name() != "GamePlay") return -1;
  auto t0 = Clock::now();
  engine.frame(kDt);  // the set-up and the first update: the bike takes control input from here
  const double first = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  if (!BikeController::isControllable) return -1;
  runstate::reset();
  return swap + first + over;
}

void BM_MenuToRide(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(menuToRideMs());
}
BENCHMARK(BM_MenuToRide)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int figures() {
  std::vector<double> ms;
  for (int i = 0; i < 7; ++i) {
    const double v = menuToRideMs();
    if (v < 0) {
      std::fprintf(stderr, "menu bench: the loading panel did not bring up a ridable GamePlay\n");
      return 1;
    }
    ms.push_back(v);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("menu_to_ride_ms %.1f ms\n", ms[ms.size() / 2]);
  return 0;
}

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
