// The log file stays bounded: it rotates at its size limit keeping one old file, and a log
// file that cannot be written is reported once, not on every line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "TempAssets.hpp"
#include "platform/core/Log.hpp"

namespace {
// A file that cannot be opened gives an empty string, so a missing log fails the text check
// instead of throwing.
std::string slurp(const std::filesystem::path& f) {
  std::ifstream in(f);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct LogToFile : ::testing::Test {
  // The log is shared by the whole process, so it is closed here even when an ASSERT leaves a test
  // early. This body runs before dir is destroyed, so the file is closed before its folder is
  // removed.
  ~LogToFile() override { sl::log::closeFile(); }
  sltest::TempAssets dir;
};
}  // namespace

TEST_F(LogToFile, RotatesAtItsLimitKeepingOneOldFile) {
  auto file = dir.root() / "stuntline.log";
  sl::log::openFile(file, 4096);
  const std::string line(100, 'x');
  // Each message is 107 to 109 characters before anything the logger adds, so 200 of them pass the
  // 4096 limit several times. One rotation would not show that older files are dropped.
  for (int i = 0; i < 200; ++i) sl::log::info("line ", i, " ", line);  // about 25 KB in all
  sl::log::closeFile();
  auto old = dir.root() / "stuntline.log.1";
  ASSERT_TRUE(std::filesystem::exists(old));
  // The extra 200 bytes leave room for the one line that carries a file past its limit.
  EXPECT_LE(std::filesystem::file_size(file), 4096u + 200);
  EXPECT_LE(std::filesystem::file_size(old), 4096u + 200);
  EXPECT_GE(std::filesystem::file_size(old), 4096u) << "an old file is a full one";
  EXPECT_NE(slurp(file).find("line 199 "), std::string::npos) << "the newest line is in the current file";
  EXPECT_FALSE(std::filesystem::exists(dir.root() / "stuntline.log.2")) << "one old file only";
}

TEST_F(LogToFile, AFullFileFromAnEarlierRunRotatesOnOpen) {
  auto file = dir.root() / "stuntline.log";
  dir.write("stuntline.log", std::string(5000, 'o') + "\n");
  sl::log::openFile(file, 4096);
  sl::log::info("fresh start");
  sl::log::closeFile();
  // 5000 characters and a newline: the exact size shows that the old file was moved whole and that
  // nothing was added to it first.
  EXPECT_EQ(std::filesystem::file_size(dir.root() / "stuntline.log.1"), 5001u);
  EXPECT_NE(slurp(file).find("fresh start"), std::string::npos);
  EXPECT_LT(std::filesystem::file_size(file), 200u);
}

TEST_F(LogToFile, AnUnwritableFileIsReportedOnce) {
  // The count runs on across tests in one process, so only the difference from here is checked.
  const int before = sl::log::warningCount();
  ::testing::internal::CaptureStderr();
  sl::log::openFile(dir.root() / "no" / "such" / "folder" / "stuntline.log");
  sl::log::info("one");
  sl::log::info("two");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(sl::log::warningCount(), before + 1);
  size_t first = err.find("cannot write the log file");
  ASSERT_NE(first, std::string::npos) << err;
  EXPECT_EQ(err.find("cannot write the log file", first + 1), std::string::npos) << "said once";
  EXPECT_NE(err.find("[info] two"), std::string::npos) << "lines still reach the terminal";
}
