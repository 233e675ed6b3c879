// A bad progress file or an unwritable place must never stop the game.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "StoreTestUtil.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/store/StoreFile.hpp"

namespace sl {
namespace {

namespace fs = std::filesystem;

// Runs statements through a connection of its own, separate from any store. sqlite3_open creates a
// missing file, which the damage cases rely on. A failed ASSERT only leaves this helper, so a
// caller that must stop has to check for the failure itself.
void sql(const fs::path& file, const char* statements) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Pseudo-random bytes from a fixed seed, so every run sees the same damage. Each call starts the
// sequence again: the 700 bytes of the -wal file equal the first 700 of the 5000 in the main file.
std::string garbage(std::size_t n) {
  std::string s(n, '\0');
  std::uint32_t x = 12345;
  // The product wraps at 32 bits and the top byte is kept, since the low bits of such a generator
  // repeat after short cycles. The first step turns 12345 into 87628868, whose top byte is 5.
  for (char& c : s) c = char((x = x * 1664525u + 1013904223u) >> 24);
  return s;
}

// Lists the files in dir that were moved aside. The whole name has to match, so with the default
// suffix a "-wal" companion is not counted as a second damaged file. The suffix becomes part of
// the regular expression.
std::vector<fs::path> quarantined(const fs::path& dir, const std::string& suffix = "") {
  const std::regex name("progress\\.db\\.damaged-[0-9]{8}-[0-9]{6}" + suffix);
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
  return found;
}

// One way to ruin a progress file. spoil gets a path in an empty directory and has to leave the
// bad file there.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> spoil;
};

const std::vector<DamageCase> kDamage = {
    {"garbage bytes with a garbage -wal",
     [](const fs::path& f) {
       test::writeFile(f, garbage(5000));
       // The companion file lets the test check that the -wal is moved along with its database.
       test::writeFile(fs::path(f.string() + "-wal"), garbage(700));
     }},
    {"real database cut in half",
     [](const fs::path& f) {
       {
         // The inner scope closes the store, so all 400 keys are on disk before the size is taken.
         auto store = KeyValueStore::open(f);
         for (int i = 0; i < 400; ++i)
           store->setInt("a-long-key-name-so-the-table-spans-many-pages-" + std::to_string(i), i);
       }
       const auto size = fs::file_size(f);
       // Above 8192 bytes, the half that is kept is longer than 4096. The database header at the
       // start therefore survives, and the damage lies in the missing tail.
       ASSERT_GT(size, 8192u);
       fs::resize_file(f, size / 2);
     }},
    {"database of another program", [](const fs::path& f) { sql(f, "CREATE TABLE scores(x)"); }},
    {"progress table with other columns",
     [](const fs::path& f) { sql(f, "CREATE TABLE kv(name TEXT, amount REAL)"); }},
};

TEST(StoreDamage, DamagedFileIsMovedAsideAndAFreshOneWorks) {
  for (const DamageCase& c : kDamage) {
    SCOPED_TRACE(c.name);
    test::ScratchDir dir;
    const auto file = dir / "progress.db";
    c.spoil(file);
    // An ASSERT that fails inside spoil only ends the lambda, so the test has to stop itself here.
    if (testing::Test::HasFatalFailure()) return;
    // Both files are read before the store opens, since opening moves them. A missing -wal reads
    // as an empty string, which skips the comparison further down.
    const std::string before = test::readFile(file);
    const std::string walBefore = test::readFile(file.string() + "-wal");

    // The warning count keeps running across cases, so only the difference from here means
    // anything.
    const int warnings = log::warningCount();
    {
      auto store = KeyValueStore::open(file);
      EXPECT_EQ(log::warningCount(), warnings + 1);
      EXPECT_TRUE(store->persistent());
      EXPECT_TRUE(store->entries().empty());
      store->setInt("TotalScore", 250);
    }
    const auto moved = quarantined(dir.path);
    // Fatal, because moved[0] is used next.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(test::readFile(moved[0]), before) << "the damaged file must be kept as found";
    if (!walBefore.empty()) {
      EXPECT_EQ(test::readFile(moved[0].string() + "-wal"), walBefore);
    }

    // The score was saved when the first store closed. Reading it back with no new warning and no
    // second moved file shows that the replacement is itself a valid database.
    auto reopened = KeyValueStore::open(file);
    EXPECT_EQ(reopened->getInt("TotalScore"), 250);
    EXPECT_EQ(log::warningCount(), warnings + 1);
    EXPECT_EQ(quarantined(dir.path).size(), 1u);
  }
}

TEST(StoreDamage, QuarantineNameCarriesTheLocalTime) {
  const fs::path name = kvstore::quarantineName("/nowhere/progress.db", 0);
  std::time_t t = 0;
  std::tm local{};
  localtime_r(&t, &local);
  char want[64];
  // Builds the expected name from the same moment in local time, so the test holds in any time
  // zone. The result takes 45 bytes with its terminator and fits the buffer.
  std::strftime(want, sizeof want, "/nowhere/progress.db.damaged-%Y%m%d-%H%M%S", &local);
  EXPECT_EQ(name.string(), want);
}

TEST(StoreDamage, FileUnderARegularFileRunsOnMemory) {
  test::ScratchDir dir;
  // A regular file stands where the directory should be. Unlike a permission bit, this stops root
  // as well, so no child process is needed.
  test::writeFile(dir / "notadir", "x");
  const int warnings = log::warningCount();
  auto store = KeyValueStore::open(dir / "notadir" / "progress.db");
  EXPECT_EQ(log::warningCount(), warnings + 1);
  EXPECT_FALSE(store->persistent());
  store->setInt("TotalScore", 9);
  store->setFloat("TotalTime", 1.5f);
  store->endFrame();
  store->flush();
  EXPECT_EQ(store->getInt("TotalScore"), 9);
  EXPECT_EQ(store->getFloat("TotalTime"), 1.5f);
  // flush() returns on a memory store too, but no frame ever counts as committed.
  EXPECT_EQ(store->committedFrames(), 0u);
  EXPECT_EQ(log::warningCount(), warnings + 1);
  EXPECT_EQ(test::readFile(dir / "notadir"), "x");
}

// Root writes through chmod 555, so as root the scenario runs in a child that has given up
// root; it reports failures back as text. Exit 77 means the scenario cannot be staged here.
std::string runUnprivileged(const std::function<std::string()>& scenario, bool& skipped) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    // The group has to go first: once the user id is no longer root, the process may not change
    // its group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    const std::string failure = scenario();
    if (failure == "skip") _exit(77);
    if (!failure.empty() && write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
    // _exit ends the child without running the exit handlers and static destructors it copied from
    // the test program.
    _exit(failure.empty() ? 0 : 1);
  }
  // The parent has to close its copy of the write end. Otherwise read() would never see end of
  // file and the loop below would hang.
  close(fds[1]);
  std::string out;
  char buf[512];
  // The pipe is drained before waitpid(), because a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  skipped = WIFEXITED(status) && WEXITSTATUS(status) == 77;
  // A child that died without writing a reason, by a signal for example, still has to give a
  // non-empty failure text.
  if (!skipped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && out.empty())
    out = "child ended with status " + std::to_string(status);
  return out;
}

TEST(StoreDamage, ReadOnlyDirectoryShowsSavedProgressAndRunsOnMemory) {
  bool skipped = false;
  const std::string failure = runUnprivileged(
      [] {
        // Created inside the scenario, after root has been given up, so the unprivileged user owns
        // the directory and may change its mode. Failures are collected as text because gtest
        // results recorded in the child would not reach the parent.
        test::ScratchDir dir;
        if (dir.path.empty()) return std::string("no scratch directory");
        const auto file = dir / "progress.db";
        {
          auto store = KeyValueStore::open(file);
          store->setInt("l5", 1);
          store->setFloat("CheckPointX", 12.25f);
        }
        // The store above is closed by now, so its two values are on disk before writing is
        // forbidden.
        chmod(dir.path.c_str(), 0555);
        std::string failure;
        if (FILE* probe = std::fopen((dir / "probe").c_str(), "w")) {  // still writable: cannot stage
          std::fclose(probe);
          failure = "skip";
        } else {
          const int warnings = log::warningCount();
          auto store = KeyValueStore::open(file);
          if (store->persistent()) failure += "store claims to be persistent; ";
          if (log::warningCount() != warnings + 1) failure += "expected exactly one warning; ";
          if (store->getInt("l5") != 1) failure += "saved int not shown; ";
          if (store->getFloat("CheckPointX") != 12.25f) failure += "saved float not shown; ";
          store->setInt("TotalScore", 30);
          store->endFrame();
          store->flush();
          if (store->getInt("TotalScore") != 30) failure += "memory write lost; ";
          if (log::warningCount() != warnings + 1) failure += "writes warned again; ";
        }
        // Write permission has to come back before ScratchDir's destructor can remove the files.
        chmod(dir.path.c_str(), 0755);
        return failure;
      },
      skipped);
  if (skipped) GTEST_SKIP() << "cannot make a directory read-only for this process";
  EXPECT_EQ(failure, "");
}

// A trigger from another connection makes every commit that touches "poison" fail, until it
// is dropped: the writer must log once, keep the game's values, and catch up afterwards.
TEST(StoreDamage, FailingCommitsAreLoggedOnceAndRetried) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  auto store = KeyValueStore::open(file);
  store->setInt("TotalScore", 1);
  store->endFrame();
  store->flush();
  // The baseline for the counts below: one frame is on disk with TotalScore 1.
  ASSERT_EQ(store->committedFrames(), 1u);

  sql(file,
      "CREATE TRIGGER poison BEFORE INSERT ON kv WHEN NEW.key = 'poison' "
      "BEGIN SELECT RAISE(ABORT, 'poisoned'); END");
  const int warnings = log::warningCount();
  store->setInt("poison", 7);
  store->setInt("TotalScore", 2);
  store->endFrame();
  store->flush();  // returns although the commit failed
  for (int f = 3; f <= 6; ++f) {
    store->setInt("TotalScore", f);
    store->endFrame();
  }
  store->flush();
  EXPECT_EQ(log::warningCount(), warnings + 1);
  EXPECT_EQ(store->committedFrames(), 1u);
  EXPECT_EQ(store->getInt("poison"), 7);
  EXPECT_EQ(store->getInt("TotalScore"), 6);
  // A fresh handle reads the file itself. The score 2 shared a frame with the poison key, so it
  // must fail along with it, and scores 3 to 6 must not get ahead.
  EXPECT_EQ(KeyValueStore::open(file)->getInt("TotalScore"), 1) << "a failed frame reached the disk";

  sql(file, "DROP TRIGGER poison");
  store->setFloat("TotalTime", 9.5f);
  store->endFrame();
  store->flush();
  // One good frame, the poisoned one, the four that followed and this last one make 7. Frames held
  // back by the failure are counted once their values are saved.
  EXPECT_EQ(store->committedFrames(), 7u);
  auto other = KeyValueStore::open(file);
  EXPECT_EQ(other->getInt("poison"), 7);
  EXPECT_EQ(other->getInt("TotalScore"), 6);
  EXPECT_EQ(other->getFloat("TotalTime"), 9.5f);
  EXPECT_EQ(log::warningCount(), warnings + 1);
}

TEST(StoreDamage, UndecodableRowsAreSkippedAndTheRestKept) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  {
    auto store = KeyValueStore::open(file);
    store->setInt("TotalScore", 5);
  }
  // Three rows the store cannot have written: an unknown type code, 4294967296, which is one more
  // than 32 bits can hold, and text in place of a number.
  sql(file,
      "INSERT INTO kv VALUES('bad-type', 7, 1);"
      "INSERT INTO kv VALUES('too-big', 0, 4294967296);"
      "INSERT INTO kv VALUES('text-value', 1, 'x');");
  const int warnings = log::warningCount();
  auto store = KeyValueStore::open(file);
  // One warning covers all three rows.
  EXPECT_EQ(log::warningCount(), warnings + 1);
  EXPECT_TRUE(store->persistent());
  EXPECT_EQ(store->getInt("TotalScore"), 5);
  EXPECT_FALSE(store->hasKey("bad-type"));
  EXPECT_FALSE(store->hasKey("too-big"));
  EXPECT_FALSE(store->hasKey("text-value"));
  // Bad rows alone do not condemn the file: it stays in place and in use.
  EXPECT_TRUE(quarantined(dir.path).empty());
}

}  // namespace
}  // namespace sl
