#include "platform/store/StoreWriter.hpp"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include "platform/core/Log.hpp"

#ifdef SL_STORE_INLINE
#include <emscripten.h>
#endif

namespace sl::kvstore {

namespace {
constexpr std::uint32_t kNone = 0xffffffffu;
// After a failed commit the batch waits this long before the next try, so a full disk or a
// vanished directory costs a retry now and then, not a spinning thread.
constexpr std::chrono::milliseconds kRetryPause{200};
}  // namespace

Writer::Writer(DbHandle db, std::vector<std::string> knownKeys, std::string label)
    : db_(std::move(db)), label_(std::move(label)), names_(std::move(knownKeys)) {
  pendingPos_.assign(names_.size(), kNone);
#ifndef SL_STORE_INLINE
  thread_ = std::thread([this] { run(); });
#endif
}

Writer::~Writer() {
#ifdef SL_STORE_INLINE
  if (!pending_.empty()) writeInline();
  finalize();
  db_.reset();
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void Writer::submit(std::span<const Change> changes, std::vector<std::string>& newKeys,
                    std::uint64_t frameTag) {
  {
    std::lock_guard lock(mutex_);
    for (std::string& key : newKeys) pendingKeys_.push_back(std::move(key));
    for (const Change& c : changes) mergeLocked(c);
    pendingFrame_ = frameTag;
    ++submitted_;
  }
  newKeys.clear();
#ifdef SL_STORE_INLINE
  writeInline();
#endif
  wake_.notify_one();
}

void Writer::waitIdle() {
#ifdef SL_STORE_INLINE
  if (!pending_.empty()) writeInline();  // a batch that failed before gets one more try
  return;
#endif
  std::unique_lock lock(mutex_);
  const std::uint64_t target = submitted_;
  done_.wait(lock, [&] { return finished_ >= target; });
}

void Writer::mergeLocked(const Change& c) {
  if (c.id >= pendingPos_.size()) pendingPos_.resize(std::size_t(c.id) + 1, kNone);
  std::uint32_t& pos = pendingPos_[c.id];
  if (pos == kNone) {
    pos = std::uint32_t(pending_.size());
    pending_.push_back(c);
  } else {
    pending_[pos] = c;  // the writer fell behind: only the newest value of the key matters
  }
}

void Writer::takePendingLocked() {
  // Swap rather than copy: both vectors keep their capacity, so steady play allocates nothing.
  batch_.clear();
  std::swap(batch_, pending_);
  for (const Change& c : batch_) pendingPos_[c.id] = kNone;
  for (std::string& key : pendingKeys_) names_.push_back(std::move(key));
  pendingKeys_.clear();
}

bool Writer::writeTaken() {
  std::string error;
  const bool ok = commit(batch_, error);
  if (!ok && !failing_) {
    sl::log::error("saved progress ", label_, ": cannot write (", error,
                   "); keeping changes in memory and retrying");
  } else if (ok && failing_) {
    sl::log::info("saved progress ", label_, ": writing again");
  }
  failing_ = !ok;
  return ok;
}

void Writer::settleLocked(bool ok, std::uint64_t frame, std::uint64_t seq) {
  if (ok) {
    durable_.store(frame, std::memory_order_release);
  } else {
    // Put the batch back under anything newer that arrived meanwhile; the next try takes both.
    for (const Change& c : batch_) {
      if (pendingPos_[c.id] == kNone) mergeLocked(c);
    }
  }
  finished_ = seq;
}

#ifdef SL_STORE_INLINE
void Writer::writeInline() {
  takePendingLocked();
  const bool ok = writeTaken();
  settleLocked(ok, pendingFrame_, submitted_);
  // The browser keeps files in memory; the page copies them to IndexedDB soon after.
  if (ok) EM_ASM({ if (Module.persistProgress) Module.persistProgress(); });
}
#endif

void Writer::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !pending_.empty(); });
    if (pending_.empty()) break;  // stopping, and everything is written

    takePendingLocked();
    const std::uint64_t seq = submitted_;
    const std::uint64_t frame = pendingFrame_;
    lock.unlock();
    const bool ok = writeTaken();
    lock.lock();
    settleLocked(ok, frame, seq);
    done_.notify_all();
    if (!ok) {
      if (stop_) break;
      wake_.wait_for(lock, kRetryPause, [&] { return stop_; });
    }
  }
  lock.unlock();
  finalize();
  db_.reset();  // the last connection checkpoints the WAL into the file, here off the frame thread
}

bool Writer::prepare(std::string& error) {
  struct Want {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  for (const Want& w : {Want{&upsert_, kUpsertSql}, Want{&begin_, "BEGIN IMMEDIATE"},
                        Want{&commit_, "COMMIT"}, Want{&rollback_, "ROLLBACK"}}) {
    const int rc = sqlite3_prepare_v3(db_.get(), w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.stmt, nullptr);
    if (rc != SQLITE_OK) {
      error = sl::str(sqlite3_errmsg(db_.get()), " (code ", rc, ") preparing \"", w.sql, "\"");
      finalize();
      return false;
    }
  }
  return true;
}

void Writer::finalize() {
  for (sqlite3_stmt** s : {&upsert_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
}

bool Writer::commit(const std::vector<Change>& batch, std::string& error) {
  if (!upsert_ && !prepare(error)) return false;
  sqlite3* db = db_.get();
  auto run = [&](sqlite3_stmt* st, const char* what) {
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) error = sl::str(sqlite3_errmsg(db), " (code ", rc, ") in ", what);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
  };
  auto abandon = [&] {
    if (!sqlite3_get_autocommit(db)) {
      sqlite3_step(rollback_);
      sqlite3_reset(rollback_);
    }
    return false;
  };

  if (!run(begin_, "BEGIN")) return abandon();
  for (const Change& c : batch) {
    const std::string& key = names_[c.id];
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (c.type == ValueType::Int) {
      sqlite3_bind_int(upsert_, 2, kDiskInt);
      sqlite3_bind_int64(upsert_, 3, sqlite3_int64(std::int32_t(c.bits)));
    } else {
      sqlite3_bind_int(upsert_, 2, kDiskFloat);
      sqlite3_bind_int64(upsert_, 3, sqlite3_int64(c.bits));
    }
    const bool ok = run(upsert_, "writing a value");
    sqlite3_clear_bindings(upsert_);
    if (!ok) return abandon();
  }
  // Auto-checkpoints run inside this COMMIT, so their stalls land on this thread as well.
  if (!run(commit_, "COMMIT")) return abandon();
  return true;
}

}  // namespace sl::kvstore
