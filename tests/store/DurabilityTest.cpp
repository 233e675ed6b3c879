// A game killed mid-ride keeps every frame the store had reported as committed.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "StoreTestUtil.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace sl {
namespace {

float timeOf(std::int32_t frame) { return float(frame) / 60.f; }

// Runs in the forked child until it is killed: a ride that saves five keys per frame and,
// whenever the committed count moves, tells the parent how far it has got.
[[noreturn]] void ride(const std::filesystem::path& file, int reportFd) {
  auto store = KeyValueStore::open(file);
  std::uint64_t reported = 0;
  for (std::int32_t f = 1;; ++f) {
    store->setInt("Frame", f);
    store->setFloat("TotalTime", timeOf(f));
    store->setInt("TotalScore", -3 * f);
    store->setInt("Level", f % 29);
    store->setInt("CoinsTimesSeven", f * 7);
    store->endFrame();
    const std::uint64_t committed = store->committedFrames();
    if (committed != reported) {
      reported = committed;
      if (write(reportFd, &committed, sizeof committed) != sizeof committed) _exit(3);
    }
  }
}

TEST(StoreDurability, SigkillKeepsEveryReportedFrame) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  for (const std::uint64_t killAfter : {1u, 40u, 400u}) {
    SCOPED_TRACE(testing::Message() << "killed once " << killAfter << " frames were committed");
    std::filesystem::remove(file);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      ride(file, fds[1]);
    }
    close(fds[1]);

    std::uint64_t last = 0;
    bool killed = false;
    for (;;) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;  // a stuck child fails below rather than hanging
      std::uint64_t v;
      const ssize_t n = read(fds[0], &v, sizeof v);
      if (n != sizeof v) break;  // end of file: the child is gone
      last = v;
      if (!killed && last >= killAfter) {
        kill(child, SIGKILL);  // mid-frame: it is never given a chance to flush
        killed = true;
      }
    }
    if (!killed) kill(child, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(killed) << "the child never reported " << killAfter << " committed frames";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = KeyValueStore::open(file);
    ASSERT_TRUE(store->persistent());
    const std::int32_t frame = store->getInt("Frame", -1);
    EXPECT_GE(std::int64_t(frame), std::int64_t(last));
    // All five keys come from the same frame: no frame is half on disk.
    EXPECT_EQ(store->getFloat("TotalTime", -1.f), timeOf(frame));
    EXPECT_EQ(store->getInt("TotalScore", 1), -3 * frame);
    EXPECT_EQ(store->getInt("Level", -1), frame % 29);
    EXPECT_EQ(store->getInt("CoinsTimesSeven", -1), frame * 7);
  }
}

}  // namespace
}  // namespace sl
