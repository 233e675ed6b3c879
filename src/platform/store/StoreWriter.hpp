#pragma once
// The thread that owns the SQLite connection of a KeyValueStore. The frame's thread hands it
// batches of changes under a short lock; batches it has not started on yet merge, last value
// per key winning, so a slow disk costs at most one queued value per key, never a backlog.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/KeyValueStore.hpp"
#include "platform/store/StoreFile.hpp"

struct sqlite3_stmt;

// Without threads (a browser build without them) every batch is written at once on the frame's
// thread, by the same steps the writer thread takes.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define SL_STORE_INLINE 1
#endif

namespace sl::kvstore {

/// One changed value on its way to the writer thread; id names the key (see Writer).
struct Change {
  std::uint32_t id;
  ValueType type;
  std::uint32_t bits;
};

class Writer {
 public:
  /// Takes over db (table ready). Key id i is knownKeys[i]; later ids arrive with submit().
  Writer(DbHandle db, std::vector<std::string> knownKeys, std::string label);
  /// Writes what is still pending, then closes the connection (checkpointing the WAL).
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  /// Frame thread: hands over one batch. newKeys names the ids created since the previous
  /// call, in id order; its strings are moved from. frameTag is the frame the batch completes.
  void submit(std::span<const Change> changes, std::vector<std::string>& newKeys,
              std::uint64_t frameTag);
  /// Blocks until every batch submitted so far is committed, or failed (and was logged).
  void waitIdle();
  /// The frameTag of the newest batch committed to disk; every earlier batch is in it too.
  std::uint64_t durableFrame() const { return durable_.load(std::memory_order_acquire); }

 private:
  void run();
  void takePendingLocked();  // pending_ becomes batch_
  bool writeTaken();         // commits batch_, logging a change between failing and writing
  void settleLocked(bool ok, std::uint64_t frame, std::uint64_t seq);
  void writeInline();
  bool commit(const std::vector<Change>& batch, std::string& error);
  bool prepare(std::string& error);
  void finalize();
  void mergeLocked(const Change& c);

  DbHandle db_;
  std::string label_;
  std::vector<std::string> names_;  // writer thread only (after construction)
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  bool failing_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;  // work arrived or stop
  std::condition_variable done_;  // a batch finished
  std::vector<Change> pending_;
  std::vector<std::uint32_t> pendingPos_;  // by id: index into pending_, or kNone
  std::vector<std::string> pendingKeys_;
  std::uint64_t pendingFrame_ = 0;
  std::uint64_t submitted_ = 0;  // batches submitted
  std::uint64_t finished_ = 0;   // batches committed or failed
  bool stop_ = false;
  std::vector<Change> batch_;  // writer thread: the batch being written, swapped with pending_
  std::vector<std::string> batchKeys_;
  std::atomic<std::uint64_t> durable_{0};
  std::thread thread_;
};

}  // namespace sl::kvstore
