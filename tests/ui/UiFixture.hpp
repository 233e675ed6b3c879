/*
 * Runs UI tests against a real engine that reads real scene files. A test writes JSON into its own
 * temporary folder, loads it, feeds touches, mouse moves or keys into the engine's input and then
 * steps frames by hand; nothing happens until a frame runs. Controls in the scene call back into
 * the probe, whose recorded calls and fields are what tests compare. The scene must be loaded
 * before the helpers that look up objects or the UI system, since they always search the current
 * scene.
 */
#pragma once
// A HUD scene in a throwaway assets folder, a probe behaviour the buttons call, and
// helpers to put fingers on named objects.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiElement.hpp"
#include "platform/ui/UiSlider.hpp"
#include "platform/ui/UiSystem.hpp"

namespace uitest {

/// Records every method a control calls on it, as "Name" or "Name(arg)".
class UiProbe : public sl::Behaviour {
 public:
  // Holds the calls in the order they came, so tests can check sequence and count together. Clear
  // it to check a later step alone.
  std::vector<std::string> calls;
  // Written by sliders through their "field" binding. One float and one int let tests cover both
  // kinds of target.
  float volume = 0.0f;
  int notches = 0;
  void Ping() { calls.push_back("Ping"); }
  void Say(std::string s) { calls.push_back("Say(" + s + ")"); }
  void Level(int n) { calls.push_back("Level(" + std::to_string(n) + ")"); }
  void AccelerateStart() { calls.push_back("AccelerateStart"); }
  void AccelerateStop() { calls.push_back("AccelerateStop"); }
  void BrakeStart() { calls.push_back("BrakeStart"); }
  void BrakeStop() { calls.push_back("BrakeStop"); }
  void VolumeChanged() { calls.push_back("VolumeChanged"); }
  static void describe(sl::TypeBuilder<UiProbe>& t);
};

/// The HUD every test starts from, at 1280x720 (centres in comments).
inline const char* kHud = R"({
  "objects": [
    {"name": "GameManager", "components": [{"type": "UiProbe"}]},
    {"name": "Hud", "components": [{"type": "UiElement", "stretch": true}], "children": [
      {"name": "Play", "components": [
         {"type": "UiElement", "anchor": "center", "size": [200, 100]},
         {"type": "UiPanel", "style": "button-primary"},
         {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Ping"}}],
       "children": [{"name": "Label", "components": [{"type": "UiText", "text": "Play"}]}]},
      {"name": "Garage", "components": [
         {"type": "UiElement", "anchor": "top-left", "position": [40, 40], "size": [200, 100], "pivot": [0, 0]},
         {"type": "UiPanel", "style": "button-secondary"},
         {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Say", "text": "Garage"}}]},
      {"name": "Level3", "components": [
         {"type": "UiElement", "anchor": "top-right", "position": [-40, 40], "size": [200, 100], "pivot": [1, 0]},
         {"type": "UiPanel", "style": "button-neutral"},
         {"type": "UiButton", "onClick": {"target": "/GameManager", "method": "Level", "int": 3}}],
       "children": [{"name": "Badge", "components": [
         {"type": "UiElement", "size": [60, 60]}, {"type": "UiPanel", "style": "plain", "color": "Accent"}]}]},
      {"name": "Accel", "components": [
         {"type": "UiElement", "anchor": "bottom-right", "position": [-40, -40], "size": [160, 160], "pivot": [1, 1]},
         {"type": "UiPanel", "style": "button-primary"},
         {"type": "UiButton", "onPress": {"target": "/GameManager", "method": "AccelerateStart"},
                              "onRelease": {"target": "/GameManager", "method": "AccelerateStop"}}]},
      {"name": "Brake", "components": [
         {"type": "UiElement", "anchor": "bottom-left", "position": [40, -40], "size": [160, 160], "pivot": [0, 1]},
         {"type": "UiPanel", "style": "button-danger"},
         {"type": "UiButton", "onPress": {"target": "/GameManager", "method": "BrakeStart"},
                              "onRelease": {"target": "/GameManager", "method": "BrakeStop"}}]},
      {"name": "Volume", "components": [
         {"type": "UiElement", "anchor": "bottom", "position": [0, -60], "size": [400, 60], "pivot": [0.5, 1]},
         {"type": "UiSlider", "value": 0.5,
          "onChanged": {"target": "/GameManager", "field": "volume", "method": "VolumeChanged"}}]},
      {"name": "Card", "components": [
         {"type": "UiElement", "anchor": "left", "position": [40, 0], "size": [120, 120], "pivot": [0, 0.5]},
         {"type": "UiPanel", "style": "card"}]}
    ]}
  ]
})";

// Gives each test its own engine and its own folder, so no scene or file passes from one test to
// another.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl-ui-XXXXXX").string();
    // mkdtemp writes the folder's real name over the X characters in place, so it needs the
    // writable buffer of a named string.
    root_ = mkdtemp(tmpl.data());
    // Opening a file for writing does not create its folder, so load() relies on this one being
    // there.
    std::filesystem::create_directories(root_ / "scenes");
    engine_ = std::make_unique<sl::Engine>(sl::EngineConfig{root_});
  }
  ~UiTest() override {
    // Members are destroyed only after this body ends. The explicit reset takes the engine down
    // while its assets folder still exists.
    engine_.reset();
    std::filesystem::remove_all(root_);
  }

  /// Writes a scene file and loads it; false (with the reason in lastError) when refused.
  bool load(const std::string& json, const std::string& name = "Hud") {
    // The unnamed stream is closed at the end of this statement, which puts the whole text on disk
    // before the engine reads it. Loading the same name again overwrites the file.
    std::ofstream(root_ / "scenes" / (name + ".json")) << json;
    return engine().loadSceneNow(name);
  }
  /// Loads the HUD and runs one frame so every box is laid out.
  void loadHud(glm::vec2 window = {1280, 720}) {
    // Order matters from here: the UI system belongs to the scene, so the window size is set after
    // the load, and the frame then lays out the boxes for that size.
    ASSERT_TRUE(load(kHud)) << engine().lastError();
    ui().setWindowSize(window);
    frame();
  }

  sl::Engine& engine() { return *engine_; }
  sl::Input& input() { return engine_->input(); }
  // Looked up again on each call because the system lives in the scene. Don't keep the reference
  // across a load or newScene.
  sl::UiSystem& ui() { return engine_->scene().system<sl::UiSystem>(); }
  // A fixed step makes time a matter of counting: 30 frames are half a second, however fast the
  // machine is.
  void frame() { engine_->frame(1.0 / 60.0); }
  // Takes a path from the scene's top level, such as "Hud/Play/Label". A wrong path throws with
  // its name, which GoogleTest reports as a failure of that test.
  sl::Object& object(const std::string& path) {
    sl::Object* o = engine_->scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Needs a scene with a GameManager carrying a UiProbe at the top level. In scenes that keep
  // their probe elsewhere, find it by its path.
  UiProbe& probe() { return *object("GameManager").get<UiProbe>(); }
  const std::vector<std::string>& calls() { return probe().calls; }
  // The name is relative to Hud, as it is for centre(), while object() and box() take full paths.
  sl::UiButton& button(const std::string& name) { return *object("Hud/" + name).get<sl::UiButton>(); }
  sl::UiBox box(const std::string& path) { return object(path).get<sl::UiElement>()->canvasBox(); }
  glm::vec2 centre(const std::string& name) { return box("Hud/" + name).center(); }

  /// A finger goes down on a point in one frame and lifts in the next.
  void tap(glm::vec2 p, int id = 0) {
    // Down and up need separate frames so that the control sees a press first and then a release.
    // The point is in input space, which equals canvas units only on a 16:9 window.
    input().touchDown(id, p);
    frame();
    input().touchUp(id);
    frame();
  }

 private:
  std::filesystem::path root_;
  std::unique_ptr<sl::Engine> engine_;
};

}  // namespace uitest
