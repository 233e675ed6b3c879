// Level play headless: how long a fail's reload takes until the next frame has run, how much
// faster than real time a level rides, and whether reloads leak memory.
#include "BenchMain.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/core/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Layers.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "riding/BikeController.hpp"
#include "riding/RideFeel.hpp"
#include "state/RunState.hpp"
#include "track/BodyTrigger.hpp"
#include "track/LaunchLevel.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60.0;

int sceneIndex(sl::Engine& e, const std::string& name) {
  auto list = e.sceneList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == name) return int(i);
  return -1;
}

struct Level {
  sl::Engine engine{sl::EngineConfig{feel::sourceAssets()}};
  bool ok = false;
  explicit Level(int number, bool atCheckpoint) {
    runstate::reset();
    sl::phys::layers::reset();
    track::launchAtLevel(engine, number);
    if (atCheckpoint) {
      engine.store().setFloat("CheckPoint", 1.0f);
      engine.store().setFloat("CheckPointX", 237.0f);
      engine.store().setFloat("CheckPointY", 3.0f);
    }
    ok = engine.loadSceneNow("GamePlay");
    for (int i = 0; ok && i < 5; ++i) engine.frame(kDt);
  }
  ~Level() { runstate::reset(); }
  /// A fail's reload: the scene is requested by its index, swaps after the frame, and the
  /// new scene's set-up and first update run in the next frame. Milliseconds.
  double reload() {
    auto t0 = Clock::now();
    engine.loadScene(sceneIndex(engine, "GamePlay"));
    engine.frame(kDt);
    engine.frame(kDt);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};

double medianReloadMs(int n) {
  Level l(0, true);
  if (!l.ok) return -1;
  std::vector<double> ms;
  for (int i = 0; i < n; ++i) ms.push_back(l.reload());
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

long rssKb() {
  std::ifstream f("/proc/self/statm");
  long pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * 4;  // 4 KiB pages
}

// Rides level 0 at full throttle; a reload after a fail rides on, a game over starts again.
double rideRatio(double seconds) {
  Level l(0, false);
  if (!l.ok) return -1;
  l.engine.input().keyDown(sl::Key::Up);
  double wall = 0, ridden = 0;
  int guard = 0;
  while (ridden < seconds && guard++ < 200000) {
    if (BikeController::crashed || BodyTrigger::finish) {
      BodyTrigger::mainfail = 0;
      l.engine.store().setFloat("CheckPoint", 0.0f);
      l.engine.loadScene("GamePlay");
      l.engine.frame(kDt);
      continue;
    }
    double before = l.engine.time().sceneTime();
    auto t0 = Clock::now();
    l.engine.frame(kDt);
    wall += std::chrono::duration<double>(Clock::now() - t0).count();
    double after = l.engine.time().sceneTime();
    if (after > before) ridden += after - before;
  }
  return wall > 0 ? ridden / wall : -1;
}

void BM_Reload(benchmark::State& state) {
  Level l(0, true);
  for (auto _ : state) benchmark::DoNotOptimize(l.reload());
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int figures() {
  double reload = medianReloadMs(31);
  if (reload < 0) {
    std::fprintf(stderr, "level bench: GamePlay did not load\n");
    return 1;
  }
  std::printf("gameplay_reload_ms %.2f ms\n", reload);
  double best = 0;
  for (int k = 0; k < 3; ++k) best = std::max(best, rideRatio(60));
  std::printf("level_sim_realtime_ratio %.1f x\n", best);
  {
    Level l(0, true);
    long after10 = 0;
    for (int i = 1; i <= 200; ++i) {
      l.reload();
      if (i == 10) after10 = rssKb();
    }
    std::printf("reload_rss_growth_kb %ld kB\n", rssKb() - after10);
  }
  return 0;
}

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
