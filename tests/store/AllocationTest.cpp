// Steady play must not allocate on the frame's thread: heap calls in the frame loop are
// where stutter starts. Counts this thread's operator new calls while a ride runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "StoreTestUtil.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace {
thread_local bool tCounting = false;
thread_local std::size_t tAllocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (tCounting) ++tAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace sl {
namespace {

// Longer than the small-string buffer, so a lookup that built a std::string would show.
constexpr const char* kLongKey = "CheckPointPositionAlongTheTrack";

void frame(KeyValueStore& store, int f) {
  store.setFloat("TotalTime", float(f) / 60.f);
  store.setInt("TotalScore", f);
  store.setInt(kLongKey, -f);
  store.setInt("TotalStars", 0);  // rewritten unchanged every frame, as the game does
  store.setInt("Frame", f);
  volatile std::int32_t sink = store.getInt(kLongKey) + store.getInt("absent") +
                               std::int32_t(store.getFloat("TotalTime")) + store.hasKey(kLongKey);
  (void)sink;
  store.endFrame();
}

std::size_t allocationsOver(KeyValueStore& store, int frames) {
  tAllocations = 0;
  tCounting = true;
  for (int f = 0; f < frames; ++f) frame(store, 1000 + f);
  for (int f = 0; f < frames; ++f) store.endFrame();  // frames with nothing to save
  tCounting = false;
  return tAllocations;
}

TEST(StoreAllocation, SteadyFramesAllocateNothing) {
  test::ScratchDir dir;
  auto stores = {std::pair{"file", KeyValueStore::open(dir / "progress.db")},
                 std::pair{"memory", KeyValueStore::inMemory()}};
  for (const auto& [name, store] : stores) {
    SCOPED_TRACE(name);
    // Warm-up: new keys and the first hand-overs grow the buffers once.
    for (int f = 0; f < 50; ++f) {
      frame(*store, f);
      if (f % 5 == 0) store->flush();
    }
    EXPECT_EQ(allocationsOver(*store, 2000), 0u);
  }
}

}  // namespace
}  // namespace sl
