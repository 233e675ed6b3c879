#pragma once
// Opening the progress file: checks it, moves a damaged one aside, loads what it holds.
// Runs on the thread that opens the store; afterwards only the writer thread uses the handle.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.hpp"

struct sqlite3;

namespace sl::kvstore {

struct DbCloser {
  void operator()(sqlite3* db) const;
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;

struct LoadedEntry {
  std::string key;
  ValueType type;
  std::uint32_t bits;
};

struct OpenedFile {
  DbHandle db;                       ///< ready for writing; null means run on memory only
  std::vector<LoadedEntry> entries;  ///< what the file held (also filled when db is null)
};

/// Opens or creates file in WAL mode with our table. A damaged file (not a database,
/// corrupt pages, foreign schema) is renamed to "<file>.damaged-YYYYmmdd-HHMMSS" with its
/// -wal/-shm and a fresh one created; an unwritable location yields a null db, loading what
/// can still be read. Logs exactly one warning in either case. Never throws.
OpenedFile openStoreFile(const std::filesystem::path& file);

/// The name a damaged file is moved to, for the given local time (seconds since the epoch).
std::filesystem::path quarantineName(const std::filesystem::path& file, std::int64_t unixTime);

/// The statements the writer thread and the loader share, so they agree on the table.
inline constexpr const char* kUpsertSql =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
/// Column "type" on disk: 0 integer, 1 float.
inline constexpr int kDiskInt = 0;
inline constexpr int kDiskFloat = 1;

}  // namespace sl::kvstore
