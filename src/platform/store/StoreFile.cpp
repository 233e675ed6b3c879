#include "platform/store/StoreFile.hpp"

#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <string_view>
#include <system_error>

#include "platform/core/Log.hpp"

namespace sl::kvstore {

void DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

namespace {

enum class Verdict { Ok, Damaged, Unwritable };

struct Outcome {
  Verdict verdict = Verdict::Ok;
  std::string reason;
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

// Damage is what the bytes say; everything else (permissions, I/O, locks) is about the place.
Verdict verdictOf(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Verdict::Damaged;
    default:
      return Verdict::Unwritable;
  }
}

Outcome failure(sqlite3* db, int rc, Verdict verdict) {
  return {verdict, sl::str(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), " (code ", rc, ")")};
}

Outcome failure(sqlite3* db, int rc) { return failure(db, rc, verdictOf(rc)); }

// Runs one statement that yields at most one text row, e.g. a pragma.
Outcome pragma(sqlite3* db, const char* sql, std::string* result = nullptr) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  rc = sqlite3_step(st.s);
  if (rc == SQLITE_ROW) {
    if (result) {
      const unsigned char* text = sqlite3_column_text(st.s, 0);
      *result = text ? reinterpret_cast<const char*>(text) : "";
    }
  } else if (rc != SQLITE_DONE) {
    return failure(db, rc);
  }
  return {};
}

bool validRow(sqlite3_stmt* st, LoadedEntry& out) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER ||
      sqlite3_column_type(st, 2) != SQLITE_INTEGER)
    return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  out.key.assign(text, std::size_t(sqlite3_column_bytes(st, 0)));
  const sqlite3_int64 type = sqlite3_column_int64(st, 1);
  const sqlite3_int64 value = sqlite3_column_int64(st, 2);
  if (type == kDiskInt && value >= INT32_MIN && value <= INT32_MAX) {
    out.type = ValueType::Int;
    out.bits = std::uint32_t(std::int32_t(value));
    return true;
  }
  // Floats are kept as their bit pattern, so every value (NaN payloads too) comes back exact.
  if (type == kDiskFloat && value >= 0 && value <= sqlite3_int64(UINT32_MAX)) {
    out.type = ValueType::Float;
    out.bits = std::uint32_t(value);
    return true;
  }
  return false;
}

// Reads every row it can; rows that do not decode are counted and skipped.
Outcome loadRows(sqlite3* db, std::vector<LoadedEntry>& entries, int& skipped) {
  Stmt st;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  LoadedEntry row;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    if (validRow(st.s, row))
      entries.push_back(row);
    else
      ++skipped;
  }
  if (rc != SQLITE_DONE) return failure(db, rc);
  return {};
}

// Our table, or a database with no tables at all (a new file); anything else is not ours.
Outcome checkSchema(sqlite3* db, bool& haveTable) {
  Stmt st;
  int rc = sqlite3_prepare_v2(
      db, "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite_%'",
      -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return failure(db, rc);
  haveTable = false;
  std::string foreign;
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    if (name && std::string_view(name) == "kv")
      haveTable = true;
    else if (foreign.empty() && name)
      foreign = name;
  }
  if (rc != SQLITE_DONE) return failure(db, rc);
  if (!haveTable && !foreign.empty())
    return {Verdict::Damaged, sl::str("wrong schema: table \"", foreign, "\" but no progress table")};
  if (!haveTable) return {};
  // Preparing both statements checks the columns and the key's uniqueness in one go.
  for (const char* sql : {"SELECT key, type, value FROM kv", kUpsertSql}) {
    Stmt probe;
    rc = sqlite3_prepare_v2(db, sql, -1, &probe.s, nullptr);
    if (rc == SQLITE_ERROR) return failure(db, rc, Verdict::Damaged);
    if (rc != SQLITE_OK) return failure(db, rc);
  }
  return {};
}

struct Attempt {
  DbHandle db;
  Outcome outcome;
};

Attempt openWritable(const std::filesystem::path& file, std::vector<LoadedEntry>& entries,
                     int& skipped) {
  Attempt a;
  sqlite3* raw = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  a.db.reset(raw);
  if (rc != SQLITE_OK) {
    a.outcome = failure(raw, rc, Verdict::Unwritable);
    return a;
  }
  sqlite3* db = raw;
  sqlite3_extended_result_codes(db, 1);
  // Leave a damaged file exactly as found until it is moved aside: no checkpoint on close.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Another process holding the lock (a second copy of the game, a test's reader) is waited
  // for on the writer thread only, so a long wait costs no frame time.
  sqlite3_busy_timeout(db, 2000);

  std::string check;
  if (a.outcome = pragma(db, "PRAGMA quick_check(1)", &check); a.outcome.verdict != Verdict::Ok)
    return a;
  if (check != "ok") {
    a.outcome = {Verdict::Damaged, "integrity check: " + check};
    return a;
  }
  bool haveTable = false;
  if (a.outcome = checkSchema(db, haveTable); a.outcome.verdict != Verdict::Ok) return a;
  if (sqlite3_db_readonly(db, "main") == 1) {
    a.outcome = {Verdict::Unwritable, "the file is read-only"};
    return a;
  }
  std::string mode;
  if (a.outcome = pragma(db, "PRAGMA journal_mode=WAL", &mode); a.outcome.verdict != Verdict::Ok)
    return a;
  // FULL: a commit is on the disk, not just in the page cache, before committedFrames()
  // counts it, so progress survives a power cut as well as a killed process. The fsync
  // happens on the writer thread, and frames coalesce while it waits, so it costs no frame time.
  if (a.outcome = pragma(db, "PRAGMA synchronous=FULL"); a.outcome.verdict != Verdict::Ok) return a;
  // The WAL is rewound, not shrunk, after a checkpoint; cap what it keeps on disk.
  if (a.outcome = pragma(db, "PRAGMA journal_size_limit=1048576"); a.outcome.verdict != Verdict::Ok)
    return a;
  if (!haveTable) {
    char* msg = nullptr;
    rc = sqlite3_exec(db,
                      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, "
                      "type INTEGER NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID",
                      nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) {
      a.outcome = failure(db, rc);
      return a;
    }
  }
  if (a.outcome = loadRows(db, entries, skipped); a.outcome.verdict != Verdict::Ok) return a;
  if (mode != "wal")
    sl::log::warn("saved progress ", file, ": journal mode is \"", mode,
                  "\" instead of WAL; saving still works, with more disk traffic");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return a;
}

std::string fileUri(const std::filesystem::path& file, const char* query) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += char(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri + query;
}

// Best effort for a location we cannot write: show the player what was saved there.
// "immutable" is the last resort: it needs no -shm, but ignores a -wal the last run left.
int loadReadOnly(const std::filesystem::path& file, std::vector<LoadedEntry>& entries) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  for (const char* query : {"?mode=ro", "?immutable=1"}) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) continue;
    std::vector<LoadedEntry> rows;
    int skipped = 0;
    if (loadRows(raw, rows, skipped).verdict == Verdict::Ok) {
      entries = std::move(rows);
      return int(entries.size());
    }
  }
  return 0;
}

std::string moveAside(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path dest = quarantineName(file, std::int64_t(std::time(nullptr)));
  std::filesystem::rename(file, dest, ec);
  if (ec) return "";
  // The -wal belongs to the damaged file; left behind, it would be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::filesystem::path side = file;
    side += suffix;
    std::filesystem::path sideDest = dest;
    sideDest += suffix;
    if (std::filesystem::exists(side, ec)) std::filesystem::rename(side, sideDest, ec);
  }
  return dest.string();
}

}  // namespace

std::filesystem::path quarantineName(const std::filesystem::path& file, std::int64_t unixTime) {
  const std::time_t t = std::time_t(unixTime);
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = file.string() + ".damaged-" + stamp;
  std::filesystem::path name = base;
  // Two damaged files within one second keep both.
  std::error_code ec;
  for (int n = 2; n < 100 && std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

OpenedFile openStoreFile(const std::filesystem::path& file) {
  OpenedFile result;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

  int skipped = 0;
  Attempt a = openWritable(file, result.entries, skipped);
  std::string movedTo;
  if (a.outcome.verdict == Verdict::Damaged) {
    a.db.reset();
    result.entries.clear();
    skipped = 0;
    movedTo = moveAside(file);
    if (movedTo.empty()) {
      sl::log::warn("saved progress ", file, " is damaged (", a.outcome.reason,
                    ") and cannot be moved aside; playing on without saving");
      return result;
    }
    const std::string damage = a.outcome.reason;
    a = openWritable(file, result.entries, skipped);
    if (a.outcome.verdict != Verdict::Ok) {
      sl::log::warn("saved progress ", file, " was damaged (", damage, "), moved to ", movedTo,
                    "; a new file cannot be written either (", a.outcome.reason,
                    "); playing on without saving");
      result.entries.clear();
      return result;
    }
    sl::log::warn("saved progress ", file, " is damaged (", damage, "); moved to ", movedTo,
                  " and starting with empty progress");
  }
  if (a.outcome.verdict == Verdict::Unwritable) {
    a.db.reset();
    result.entries.clear();
    const int loaded = loadReadOnly(file, result.entries);
    sl::log::warn("saved progress ", file, " cannot be written (", a.outcome.reason,
                  "); playing on without saving", loaded ? sl::str(", ", loaded, " values loaded") : "");
    return result;
  }
  if (skipped > 0)
    sl::log::warn("saved progress ", file, ": skipped ", skipped, " values that do not decode");
  result.db = std::move(a.db);
  return result;
}

}  // namespace sl::kvstore
