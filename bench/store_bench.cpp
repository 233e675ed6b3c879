// Frame-thread cost of saving progress: five keys per frame (as a ride writes "TotalTime" and
// a few counters) then endFrame(), against a real file. The writer thread's fsyncs and
// checkpoints run meanwhile; what is measured is only what the frame waits for.
#include "BenchMain.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "store/StoreTestUtil.hpp"

namespace {

using Clock = std::chrono::steady_clock;

void frame(sl::KeyValueStore& store, int f) {
  store.setFloat("TotalTime", float(f) / 60.f);
  store.setInt("TotalScore", f);
  store.setInt("TotalStars", 0);
  store.setInt("coincount", f & 3);
  store.setInt("Frame", f);
  store.endFrame();
}

// Busy-waits: the rest of a game frame, short enough that the writer is often still busy
// and long enough that it often sleeps, so both hand-over paths are timed.
void restOfFrame(std::chrono::microseconds d) {
  const auto until = Clock::now() + d;
  while (Clock::now() < until) {
  }
}

struct Figures {
  double p99Us;
  double maxUs;
};

Figures measureFrames(int frames) {
  sl::test::ScratchDir dir;
  auto store = sl::KeyValueStore::open(dir / "progress.db");
  for (int f = 0; f < 100; ++f) frame(*store, f);  // first keys, first buffers
  store->flush();
  std::vector<double> us(std::size_t(frames), 0.0);
  for (int f = 0; f < frames; ++f) {
    const auto t0 = Clock::now();
    frame(*store, 100 + f);
    const auto t1 = Clock::now();
    us[std::size_t(f)] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    // Every other frame flat out, the others with a pause, as a frame rate never quite steady.
    if (f % 2) restOfFrame(std::chrono::microseconds(150));
  }
  store->flush();
  std::sort(us.begin(), us.end());
  return {us[std::size_t(double(us.size() - 1) * 0.99)], us.back()};
}

void BM_FrameOfFiveKeys(benchmark::State& state) {
  sl::test::ScratchDir dir;
  auto store = sl::KeyValueStore::open(dir / "progress.db");
  int f = 0;
  for (auto _ : state) frame(*store, ++f);
  store->flush();
  state.counters["committed"] = double(store->committedFrames());
}
BENCHMARK(BM_FrameOfFiveKeys);

void BM_EmptyEndFrame(benchmark::State& state) {
  sl::test::ScratchDir dir;
  auto store = sl::KeyValueStore::open(dir / "progress.db");
  for (auto _ : state) store->endFrame();
}
BENCHMARK(BM_EmptyEndFrame);

void BM_FramePercentiles(benchmark::State& state) {
  Figures fig{};
  for (auto _ : state) fig = measureFrames(int(state.range(0)));
  state.counters["p99_us"] = fig.p99Us;
  state.counters["max_us"] = fig.maxUs;
}
BENCHMARK(BM_FramePercentiles)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int figures() {
  const Figures fig = measureFrames(20000);
  std::printf("store_frame_p99_us %.2f us\n", fig.p99Us);
  std::printf("store_frame_max_us %.2f us\n", fig.maxUs);
  return 0;
}

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
