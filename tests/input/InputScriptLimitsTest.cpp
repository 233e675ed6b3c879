// Scripted input that no screen could produce is refused with its line; a long script of
// fingers stays cheap to read and to play.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"

namespace {
std::string touchDowns(int n, bool liftEach) {
  std::string s;
  s.reserve(size_t(n) * 40);
  for (int i = 0; i < n; ++i) {
    s += "0 touch-down " + std::to_string(i) + " 10 10\n";
    if (liftEach) s += "0 touch-up " + std::to_string(i) + "\n";
  }
  return s;
}
}  // namespace

TEST(InputScriptLimits, MoreFingersThanAScreenReportsAreRefusedWithTheLine) {
  sl::InputScript s;
  std::string err;
  std::string text = "# many fingers\n" + touchDowns(32, false);
  EXPECT_TRUE(s.parse(text, "ride.txt", err)) << "32 fingers at once are fine: " << err;
  EXPECT_FALSE(s.parse(text + "0 touch-down 99 5 5\n", "ride.txt", err));
  EXPECT_EQ(err, "ride.txt:34: more than 32 fingers down at once (touch-down 99)");
  EXPECT_TRUE(s.events().empty()) << "a refused script plays nothing";
  // A finger put down again, or lifted, does not count twice.
  EXPECT_TRUE(s.parse(touchDowns(32, false) + "1 touch-down 5 1 1\n1 touch-up 0\n1 touch-down 40 1 1\n", "r", err)) << err;
  // The count follows time, not file order: a lift listed first but due later frees nothing.
  EXPECT_FALSE(s.parse("2 touch-up 0\n" + touchDowns(33, false), "late.txt", err));
  EXPECT_EQ(err.rfind("late.txt:34: more than 32 fingers", 0), 0u) << err;
}

TEST(InputScriptLimits, AHundredThousandTouchDownsAreRefusedQuickly) {
  sl::InputScript s;
  std::string err;
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(s.parse(touchDowns(100000, false), "flood.txt", err));
  EXPECT_EQ(err.rfind("flood.txt:33: more than 32 fingers", 0), 0u) << err;
  // A hundred thousand taps at one instant are fine: each frame takes as many as a screen
  // reports (32), so no frame's work grows with the script.
  ASSERT_TRUE(s.parse(touchDowns(100000, true), "taps.txt", err)) << err;
  sl::Input input;
  int frames = 0;
  size_t most = 0;
  while (!s.finished() && frames < 10000) {
    s.apply(0, input, nullptr);
    most = std::max(most, input.touches().size());
    input.endFrame();
    ++frames;
  }
  EXPECT_TRUE(s.finished());
  EXPECT_EQ(frames, 3125) << "32 taps a frame";
  EXPECT_LE(most, sl::InputScript::kMaxTouches);
  EXPECT_TRUE(input.touches().empty());
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(secs, 10.0) << "linear work: well under a second normally, far from a hang";
}

TEST(InputScriptLimits, ValuesNoDeviceGivesAreRefused) {
  struct Case { const char* text; const char* says; };
  const Case cases[] = {
      {"1e999 key-down up\n", "r:1: expected a time"},
      {"20000000 key-down up\n", "r:1: time must be at most 10000000 seconds"},
      {"1 tilt 17\n", "r:1: tilt must be from -16 to 16 g"},
      {"1 tilt 1e999\n", "r:1: tilt needs an acceleration"},
      {"1 touch-down 1 200000 5\n", "r:1: touch-down: X and Y must lie within 100000 pixels"},
      {"1 touch-move 1 5 -1e6\n", "r:1: touch-move: X and Y must lie within"},
      {"1 touch-down 99999999999 5 5\n", "r:1: touch-down needs ID X Y"},
  };
  sl::InputScript s;
  std::string err;
  for (const auto& c : cases) {
    EXPECT_FALSE(s.parse(c.text, "r", err)) << c.text;
    EXPECT_EQ(err.rfind(c.says, 0), 0u) << c.text << ": " << err;
  }
}
