// The engine core: one frame of 1,000 behaviours, a scene load of 1,000 objects.
#include "BenchMain.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/SceneLoader.hpp"

// Counts heap allocations so the steady-state frame can be shown to make none.
// g++ 12 warns falsely about the replaced pair below.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocs{0};
// Replaces the global allocator for the whole program, so allocations made inside the engine and
// the JSON library count too, as do arrays, because the default `new[]` calls this. malloc may
// return null for size 0 while `new` must not, hence at least 1 byte.
void* operator new(std::size_t n) {
  ++gAllocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// A behaviour with a little work in each hook, like a prop or a rotator.
class Spinner : public sl::Behaviour {
 public:
  // Registered in describe(), so a scene document can set it; thousandObjects() gives 30 to 38.
  float speed = 90;
  void update() override { object().rotateLocal({0, 0, 1}, speed * time().deltaTime()); }
  void fixedUpdate() override { acc += time().deltaTime(); }
  void lateUpdate() override { acc *= 0.5f; }
  // Grows in fixedUpdate and is halved in lateUpdate, so it stays bounded however many frames run.
  float acc = 0;
  static void describe(sl::TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
};
SL_REGISTER(Spinner);

// A document with 100 groups of 9 children: 100 + 900 = 1,000 objects, two levels deep. The
// children alone carry a Spinner, so a load builds 900 components.
nlohmann::json thousandObjects() {
  nlohmann::json objs = nlohmann::json::array();
  for (int i = 0; i < 100; ++i) {
    nlohmann::json group = {{"name", "g" + std::to_string(i)}, {"position", {i * 2.0, 0, 0}}};
    nlohmann::json children = nlohmann::json::array();
    for (int k = 0; k < 9; ++k)
      children.push_back({{"name", "c" + std::to_string(k)},
                          {"position", {0, k * 0.5, 0}},
                          {"rotation", {0, 0, k * 10.0}},
                          {"components", {{{"type", "Spinner"}, {"speed", 30.0 + k}}}}});
    group["children"] = children;
    objs.push_back(group);
  }
  return {{"objects", objs}};
}

// A flat scene, unlike thousandObjects(): 1,000 root objects with one Spinner each.
void buildThousand(sl::Engine& e) {
  auto& s = e.newScene("bench");
  for (int i = 0; i < 1000; ++i) s.create("o" + std::to_string(i)).add<Spinner>();
}

void BM_Frame1000Behaviours(benchmark::State& state) {
  sl::Engine e;
  buildThousand(e);
  for (int i = 0; i < 10; ++i) e.frame(1.0 / 60);
  for (auto _ : state) e.frame(1.0 / 60);
}
BENCHMARK(BM_Frame1000Behaviours)->Unit(benchmark::kMicrosecond);

// Builds from a parsed document, so parsing is left out here, while figures() includes it.
// Destroying the scene falls inside the timed loop.
void BM_SceneLoad1000Objects(benchmark::State& state) {
  sl::Engine e;
  nlohmann::json doc = thousandObjects();
  for (auto _ : state) {
    auto scene = std::make_unique<sl::Scene>(&e, "bench");
    sl::buildScene(*scene, doc, "bench.json", "assets");
    benchmark::DoNotOptimize(scene.get());
  }
}
BENCHMARK(BM_SceneLoad1000Objects)->Unit(benchmark::kMillisecond);

// Returns the middle of the sorted times, or the upper middle for an even count (4 runs: index 2).
// `runs` must be at least 1.
template <class F> double medianSeconds(int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

int figures() {
  sl::Engine e;
  buildThousand(e);
  for (int i = 0; i < 60; ++i) e.frame(1.0 / 60);
  // Read after 60 warm-up frames, so one-off allocations stay out. The difference is taken before
  // medianSeconds() runs, because its vector allocates as well. With two decimals, 6 allocations
  // in 600 frames print as 0.01.
  long long before = gAllocs.load();
  for (int i = 0; i < 600; ++i) e.frame(1.0 / 60);
  double allocsPerFrame = double(gAllocs.load() - before) / 600;
  // Each run times 100 frames, which makes clock overhead negligible; the division gives seconds
  // per frame.
  double frame = medianSeconds(15, [&] { for (int i = 0; i < 100; ++i) e.frame(1.0 / 60); }) / 100;

  // Parsing is part of a load: time it from the text, as a scene file is read.
  std::string text = thousandObjects().dump();
  double load = medianSeconds(15, [&] {
    auto doc = nlohmann::json::parse(text);
    auto scene = std::make_unique<sl::Scene>(&e, "bench");
    sl::buildScene(*scene, doc, "bench.json", "assets");
  });
  std::printf("frame_1000_behaviours_us %.1f us\n", frame * 1e6);
  std::printf("frame_1000_behaviours_allocs %.2f per_frame\n", allocsPerFrame);
  std::printf("scene_load_1000_objects_ms %.2f ms\n", load * 1e3);
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return benchMain(argc, argv, &figures); }
