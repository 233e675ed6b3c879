// Keys by name and code, per-frame flags, orientation, controller tilt, scripted input.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"
#include "platform/input/SdlInput.hpp"

// Each table row is checked both ways, so keyFromName and keyName must stay inverses: a key that
// gains a second spelling can return only one of them from keyName.
TEST(Keys, NamesAndCodesRoundTrip) {
  struct Case { const char* name; sl::Key key; };
  const Case cases[] = {{"up", sl::Key::Up},       {"down", sl::Key::Down}, {"left", sl::Key::Left},
                        {"right", sl::Key::Right}, {"w", sl::Key::W},       {"a", sl::Key::A},
                        {"space", sl::Key::Space}, {"f3", sl::Key::F3},     {"f12", sl::Key::F12},
                        {"7", sl::Key::Num7},      {"escape", sl::Key::Escape}};
  for (auto& c : cases) {
    EXPECT_EQ(sl::keyFromName(c.name), c.key) << c.name;
    EXPECT_EQ(sl::keyName(c.key), c.name);
  }
  // Names match whole and by case. "Up" differs only in case, "f13" is one past the accepted
  // "f12", and "upp" and "ww" begin with valid names, so a prefix match would wrongly accept them.
  for (const char* bad : {"", "Up", "f13", "f0", "upp", "ww"}) EXPECT_EQ(sl::keyFromName(bad), sl::Key::None) << bad;
}

TEST(Keys, PressedAndReleasedLastOneFrame) {
  sl::Input in;
  in.keyDown(sl::Key::Up);
  EXPECT_TRUE(in.held("up"));
  EXPECT_TRUE(in.pressed(sl::Key::Up));
  // endFrame clears the one-frame flags but must leave the held state alone, which changes only
  // with a key event.
  in.endFrame();
  EXPECT_TRUE(in.held(sl::Key::Up));
  EXPECT_FALSE(in.pressed(sl::Key::Up));
  in.keyUp(sl::Key::Up);
  EXPECT_TRUE(in.released("up"));
  EXPECT_FALSE(in.held("up"));
  in.endFrame();
  EXPECT_FALSE(in.released("up"));

  // Down and up within one frame: pressed and released in that frame, not held after.
  in.keyDown(sl::Key::W);
  // The release adds its own flag without erasing the pressed one. Otherwise a tap shorter than a
  // frame would be missed by code that polls pressed().
  in.keyUp(sl::Key::W);
  EXPECT_TRUE(in.pressed("w"));
  EXPECT_TRUE(in.released("w"));
  EXPECT_FALSE(in.held("w"));
}

TEST(Orientation, FollowsTheWindowShape) {
  sl::Input in;
  struct Case { int w, h; bool landscape; };
  // The square 800x800 case fixes the tie: landscape needs a width strictly greater than the
  // height.
  for (auto c : {Case{1280, 720, true}, Case{2400, 1080, true}, Case{720, 1280, false}, Case{800, 800, false}}) {
    in.setWindowSize(c.w, c.h);
    EXPECT_EQ(in.isLandscape(), c.landscape) << c.w << "x" << c.h;
  }
}

TEST(Controller, LeftStickFeedsTiltAndLeanKeysTriggersThrottle) {
  sl::Input in;
  sl::SdlInput sdl;
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL axis values run from -32768 to 32767, so this is full travel to the left.
  e.caxis.value = -32767;  // stick hard left
  sdl.handle(e, in, {1280, 720});
  e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  e.caxis.value = 30000;
  sdl.handle(e, in, {1280, 720});
  // Stick and trigger arrive as separate events, so the adapter has to combine them. The results
  // are read only after endEvents closes the batch.
  sdl.endEvents(in);
  // The sign flips on the way: a raw X near -1 becomes an acceleration of +1.
  EXPECT_NEAR(in.acceleration().x, 1.0f, 1e-3) << "stick left tilts toward lean back";
  EXPECT_TRUE(in.held(sl::Key::Left));
  EXPECT_TRUE(in.held(sl::Key::Up));
  EXPECT_FALSE(in.held(sl::Key::Right));
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // Centring the stick must both drop the Left key and report its release, and bring the tilt back
  // to zero rather than keep the last value.
  e.caxis.value = 0;
  sdl.handle(e, in, {1280, 720});
  sdl.endEvents(in);
  EXPECT_FALSE(in.held(sl::Key::Left));
  EXPECT_TRUE(in.released(sl::Key::Left));
  EXPECT_NEAR(in.acceleration().x, 0.0f, 1e-6);
}

TEST(Controller, MouseAndFingersLandOnTheReferenceCanvas) {
  sl::Input in;
  sl::SdlInput sdl;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 1200;
  e.motion.y = 540;
  sdl.handle(e, in, {2400, 1080});
  // The mouse is at the window's centre, 1200 of 2400 and 540 of 1080, which maps to the centre of
  // the 1280x720 canvas.
  EXPECT_NEAR(in.mousePosition().x, 640, 1e-3);
  EXPECT_NEAR(in.mousePosition().y, 360, 1e-3);
  // SDL_Event is a union, so the mouse fields are wiped before the finger fields are filled in.
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 3;
  e.tfinger.x = 0.5f;
  // SDL gives finger positions as fractions of the window, not pixels. The bottom edge, 1.0,
  // therefore lands at y = 720.
  e.tfinger.y = 1.0f;
  sdl.handle(e, in, {2400, 1080});
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].id, 3);
  EXPECT_NEAR(in.touches()[0].position.y, 720, 1e-3);
}

TEST(InputScriptFile, ParsesGoodLinesAndNamesTheBadOne) {
  sl::InputScript s;
  std::string err;
  // The text mixes a comment line, a blank line, a trailing comment and a line out of time order.
  // Only the six event lines may count.
  ASSERT_TRUE(s.parse("# ride\n0 key-down up\n\n1.5 press Accelerate Button  # held\n2 tilt -0.2\n"
                      "2 touch-down 1 100 600\n0.5 key-up up\n3 click Jump\n",
                      "ride.txt", err))
      << err;
  ASSERT_EQ(s.events().size(), 6u);
  // The key-up at 0.5 is written fifth but comes second, between the events at 0 and 1.5.
  EXPECT_EQ(s.events()[1].verb, "key-up") << "sorted by time";
  EXPECT_EQ(s.events()[2].name, "Accelerate Button") << "object names keep their spaces";

  struct Bad { const char* text; const char* expected; };
  const Bad bad[] = {
      {"0 key-down upp\n", "ride.txt:1: unknown key \"upp\""},
      {"0 key-down up\nsoon key-up up\n", "ride.txt:2: expected a time"},
      {"1 jump\n", "ride.txt:1: unknown verb \"jump\""},
      {"1 touch-down 1 2\n", "ride.txt:1: touch-down needs ID X Y"},
      {"-1 key-up up\n", "ride.txt:1: time must not be negative"},
      {"1 tilt 0.3 extra\n", "ride.txt:1: unexpected \"extra\""},
      {"1 press\n", "ride.txt:1: press needs an object name"},
  };
  for (auto& b : bad) {
    EXPECT_FALSE(s.parse(b.text, "ride.txt", err)) << b.text;
    // rfind with position 0 can match only at the start, so this is a prefix test and the message
    // may go on after the expected part.
    EXPECT_EQ(err.rfind(b.expected, 0), 0u) << err;
  }
}

namespace {
struct Recorder : sl::PointerTarget {
  std::vector<std::string> log;
  void pressObject(const std::string& n) override { log.push_back("press " + n); }
  void releaseObject(const std::string& n) override { log.push_back("release " + n); }
  void clickObject(const std::string& n) override { log.push_back("click " + n); }
};
}  // namespace

TEST(InputScriptFile, AppliesEventsWhenTheirTimeComes) {
  sl::InputScript s;
  std::string err;
  ASSERT_TRUE(s.parse("0 key-down up\n1 key-up up\n1 tilt 0.5\n2 press Brake\n2.5 release Brake\n", "t", err));
  sl::Input in;
  Recorder ui;
  s.apply(0.0, in, &ui);
  EXPECT_TRUE(in.held("up"));
  s.apply(0.99, in, &ui);
  EXPECT_TRUE(in.held("up"));
  // An event is due once the clock reaches its time: 0.99 left the key down, while exactly 1.0
  // runs both events stamped 1.
  s.apply(1.0, in, &ui);
  EXPECT_FALSE(in.held("up"));
  EXPECT_FLOAT_EQ(in.acceleration().x, 0.5f);
  // The clock jumps from 1.0 to 3.0 past two events. One call has to run both, in time order, or
  // the press and release would swap or get lost.
  s.apply(3.0, in, &ui);
  EXPECT_EQ(ui.log, (std::vector<std::string>{"press Brake", "release Brake"}));
  EXPECT_TRUE(s.finished());
}
