// What reaches the file, and in what units: whole frames, newest value per key.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "StoreTestUtil.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace sl {
namespace {

TEST(StorePersistence, CloseSavesChangesNotYetHandedOver) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  {
    auto store = KeyValueStore::open(file);
    store->setInt("GarageScene", 1);
    store->setFloat("CheckPointY", 2.75f);
  }  // no endFrame(): the destructor's flush must carry them
  auto store = KeyValueStore::open(file);
  EXPECT_EQ(store->getInt("GarageScene"), 1);
  EXPECT_EQ(store->getFloat("CheckPointY"), 2.75f);
}

TEST(StorePersistence, FlushMakesEverythingDurableAndCountsEveryFrame) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  auto store = KeyValueStore::open(file);
  EXPECT_EQ(store->committedFrames(), 0u);
  // Far faster than the disk: the writer falls behind and frames merge; the newest must win.
  for (int f = 1; f <= 3000; ++f) {
    store->setInt("Frame", f);
    store->setFloat("TotalTime", float(f) * 0.5f);
    if (f == 10) store->setInt("OnlyOnce", 10);
    store->endFrame();
  }
  for (int f = 0; f < 5; ++f) store->endFrame();  // frames that change nothing
  store->flush();
  EXPECT_EQ(store->frames(), 3005u);
  EXPECT_EQ(store->committedFrames(), 3005u);

  // Read through a second handle while the first is still open: it is on disk, not in memory.
  auto other = KeyValueStore::open(file);
  EXPECT_EQ(other->getInt("Frame"), 3000);
  EXPECT_EQ(other->getFloat("TotalTime"), 1500.f);
  EXPECT_EQ(other->getInt("OnlyOnce"), 10);
}

TEST(StorePersistence, UnchangedRewriteDoesNotHideAChange) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  {
    auto store = KeyValueStore::open(file);
    store->setInt("TotalScore", 100);
    store->endFrame();
    store->flush();
    store->setInt("TotalScore", 50);
    store->setInt("TotalScore", 100);  // back to what the file holds: still written, harmlessly
    store->setInt("TotalScore", 70);
    store->endFrame();
  }
  EXPECT_EQ(KeyValueStore::open(file)->getInt("TotalScore"), 70);
}

TEST(StorePersistence, InMemoryStoreWritesNoFileAndNeverCommits) {
  auto store = KeyValueStore::inMemory();
  EXPECT_FALSE(store->persistent());
  store->setInt("l1", 1);
  store->endFrame();
  store->flush();
  EXPECT_EQ(store->getInt("l1"), 1);
  EXPECT_EQ(store->frames(), 1u);
  EXPECT_EQ(store->committedFrames(), 0u);
}

// Another connection sees the file between commits. Every frame sets all keys to the frame
// number, so any snapshot mixing two numbers means a frame was split across commits.
TEST(StorePersistence, ReaderSeesWholeFramesOnly) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  constexpr int kKeys = 8;
  const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("k" + std::to_string(i));
    return k;
  }();
  auto store = KeyValueStore::open(file);
  for (const auto& k : keys) store->setInt(k, 0);
  store->endFrame();
  store->flush();

  std::atomic<bool> stop{false};
  std::atomic<int> snapshots{0};
  std::atomic<int> torn{0};
  std::atomic<int> failures{0};
  std::set<long long> seen;  // reader thread only until joined
  std::thread reader([&] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ++failures;
      sqlite3_close(db);
      return;
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key, value FROM kv WHERE key GLOB 'k*'", -1, &st, nullptr);
    for (bool last = false; !last;) {
      last = stop.load();  // one more snapshot after the writer is done
      std::set<long long> values;
      int rows = 0;
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        values.insert(sqlite3_column_int64(st, 1));
        ++rows;
      }
      sqlite3_reset(st);
      if (rc != SQLITE_DONE || rows != kKeys) {
        ++failures;
        continue;
      }
      if (values.size() != 1) ++torn;
      seen.insert(*values.begin());
      ++snapshots;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  });
  while (snapshots.load() == 0 && failures.load() == 0) std::this_thread::yield();

  for (int f = 1; f <= 600; ++f) {
    for (const auto& k : keys) store->setInt(k, f);
    store->endFrame();
    if (f % 3 == 0) store->flush();  // some frames get a commit of their own
  }
  store->flush();
  stop = true;
  reader.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(torn.load(), 0);
  EXPECT_TRUE(seen.count(0)) << "the reader never saw the state before the first frame";
  EXPECT_TRUE(seen.count(600)) << "the reader never saw the last frame";
}

}  // namespace
}  // namespace sl
