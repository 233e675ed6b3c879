/*
 * Builds a whole level scene as JSON, writes it into temporary assets and lets a test drive it
 * through a real engine. Small helpers make objects, bikes, paints and tagged triggers;
 * riggedScene joins them with absolute paths such as "/HUD/Timer", so a renamed object must be
 * renamed in the component fields that point to it. The rig's constructor sets the static menu
 * choices and writes the files, and load() must run before the accessors, which look into the
 * loaded scene. Tests then report contacts by calling the trigger handlers directly, or advance
 * time with frames(). Level, bike and run state are global, so two rigs alive together would
 * disturb each other.
 */
#pragma once
// A small riding scene for the track rules, built as a scene file named "GamePlay" in a
// throwaway assets folder: the level set-up, thirty level objects with all three end-point
// markers, four bikes whose riders carry the body trigger and the checkpoint controller,
// the HUD and panels as plain objects, and one object per tag of the body trigger's table.
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TempAssets.hpp"
#include "menus/MenuManager2.hpp"
#include "menus/bikestore.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "riding/BikeController.hpp"
#include "state/RunState.hpp"
#include "track/BodyTrigger.hpp"
#include "track/CheckPointController.hpp"
#include "track/gameplay.hpp"
#include "track/LoadLevel.hpp"

namespace sltest {

// One frame at 60 Hz; load() and frames() both step by it, so frames(60) plays one second.
constexpr double kDt = 1.0 / 60.0;
using json = nlohmann::json;

// Empty or null lists are left out, which is why callers may pass {} for components or children.
// The "active" key appears just for inactive objects.
inline json obj(std::string name, json comps = json::array(), json kids = json::array(), bool active = true) {
  json o = {{"name", std::move(name)}};
  if (!comps.is_null() && !comps.empty()) o["components"] = std::move(comps);
  if (!kids.is_null() && !kids.empty()) o["children"] = std::move(kids);
  if (!active) o["active"] = false;
  return o;
}
inline json text(std::string name) { return obj(std::move(name), json::array({{{"type", "UiElement"}}, {{"type", "UiText"}}})); }

/// The x of a level's end-point marker: level * 10 + 1 ("Endpoint1"), + 2 ("Endpoint"), + 3 ("EndPoint").
inline float markerX(int level, int which) { return float(level * 10 + which); }

// n counts from 1, and every path inside uses it, so bike(2) refers to "/Bike2/body". The trigger
// sits at BikeN/Rider/BodyTrigger, the path that TrackRig's accessors look up. The bike starts
// inactive with its controller disabled.
inline json bike(int n) {
  std::string b = "Bike" + std::to_string(n);
  // Values with a leading slash are object paths into riggedScene; "bones", "impact" and "groan"
  // are plain names. Some fields share a target: mainfailtxt and failchance both point to
  // /HUD/Fails, and Bike and BikeSound both point to the body, which carries the engine's
  // SoundPlayer.
  json trigger = obj("BodyTrigger",
                     json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {0.3, 0.8, 0.3}}},
                                  {{"type", "BodyTrigger"}, {"bonesCrackSound", "bones"}, {"hitSound", "impact"},
                                   {"oohCrowdSound", "groan"}, {"CoinSound", "/GameManager"}, {"change", "/Materials/HurdleHit"},
                                   {"mainfailtxt", "/HUD/Fails"}, {"CoinSound1", "/HUD/CoinFx"}, {"BikeSound", "/" + b + "/body"},
                                   {"barrel1", "/Props/barrel1"}, {"barrel2", "/Props/barrel2"}, {"barrel3", "/Props/barrel3"},
                                   {"barrel4", "/Props/barrel4"}, {"Bike", "/" + b + "/body"}, {"fire", "/Props/fire"},
                                   {"firework", "/End/FireworksB"}, {"endcam", "/End/CamB"}, {"firework1", "/End/FireworksA"},
                                   {"endcam1", "/End/CamA"}, {"endcam3", "/End/CamC"}, {"Maincam", "/Maincam"},
                                   {"failPanel", "/Panels/Fail"}, {"completePanel1", "/Panels/Complete"}, {"timer", "/HUD/Timer"},
                                   {"coinBar", "/HUD/CoinBar"}, {"starBar", "/HUD/StarBar"}, {"failchance", "/HUD/Fails"},
                                   {"ControlButtons", "/HUD/Controls"}},
                                  {{"type", "CheckPointController"}}}));
  // Gravity is off here and on the wheel, so gravity does not pull the bike down while a test runs
  // frames. The MeshRenderer gives this bike's PaintMaterial a part to colour.
  json body = obj("body", json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                       {{"type", "BoxCollider"}, {"size", {1, 0.4, 0.3}}},
                                       {{"type", "SoundPlayer"}, {"clip", "engine"}, {"loop", true}},
                                       {{"type", "MeshRenderer"}, {"color", "#ffffff"}}}));
  json wheel = obj("rearWheel", json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                            {{"type", "SphereCollider"}, {"radius", 0.3}}}));
  // Relative to the bike at (2, 1, 0), this puts the wheel's centre at (1.3, 0.6, 0), behind and
  // below the body.
  wheel["position"] = {-0.7, -0.4, 0};
  json o = obj(b, json::array({{{"type", "BikeController"}, {"enabled", false}, {"rearWheel", "/" + b + "/rearWheel"}, {"body", "/" + b + "/body"}}}),
               json::array({body, wheel, obj("Rider", json::array(), json::array({trigger}))}), false);
  o["position"] = {2, 1, 0};
  return o;
}

// Gives one model four colours: red encodes the model and green the texture index. For example
// paint(2)[3] has red 80, green 130 and blue 200, which is "#5082c8". Models 1 to 4 thus yield
// sixteen different colours, so a colour found on a bike tells both numbers. The buffer holds
// exactly "#", six digits and the terminator, so red must stay within 255.
inline json paint(int model) {
  json a = json::array();
  for (int c = 0; c < 4; ++c) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", 40 * model, 40 * c + 10, 200);
    a.push_back({{"color", hex}});
  }
  return a;
}

// The trigger collider comes with every tagged object because touch() and leave() hand it to the
// body trigger. Extra components follow it in the order given.
inline json thing(std::string name, std::string tag, json extra = json::array(), json kids = json::array()) {
  json comps = json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}});
  for (auto& c : extra) comps.push_back(c);
  json o = obj(std::move(name), comps, std::move(kids));
  o["tag"] = std::move(tag);
  return o;
}

// The result is the full content of GamePlay.json. Levels, bikes and materials are built by name
// here and referred to by path, so both sides must change together.
inline json riggedScene() {
  json levels = json::array(), levelRefs = json::array();
  // References are appended in loop order, so index k in the gameplay component's "levels" is
  // "/Levels/Level" plus k in two digits.
  for (int k = 0; k < 30; ++k) {
    char n[16];
    std::snprintf(n, sizeof n, "Level%02d", k);
    json kids = json::array();
    const char* names[] = {"Endpoint1", "Endpoint", "EndPoint"};
    for (int w = 0; w < 3; ++w) {
      // w counts from 0 but markerX takes 1 to 3. Level 4 therefore gets "Endpoint1" at x 41,
      // "Endpoint" at 42 and "EndPoint" at 43. No two markers of the thirty levels share an x, so
      // a position identifies both level and marker, even where two names differ just in case.
      json m = obj(names[w]);
      m["position"] = {markerX(k, w + 1), 0.5, 0};
      kids.push_back(m);
    }
    levels.push_back(obj(n, json::array(), kids, false));
    levelRefs.push_back(std::string("/Levels/") + n);
  }
  // Bike and Bikes list the same four objects in the same order. The SoundPlayer with the coin
  // clip must stay on this object, because each body trigger's CoinSound points to /GameManager.
  json gm = obj("GameManager", json::array({
      {{"type", "gameplay"}, {"levels", levelRefs}, {"Bike", {"/Bike1", "/Bike2", "/Bike3", "/Bike4"}},
       {"Bikes", {"/Bike1", "/Bike2", "/Bike3", "/Bike4"}}, {"timerbn", "/HUD/Timer"}, {"Mode_1", "/Forest"},
       {"Mode_2", "/Sky"}, {"PausePanel", "/Panels/Pause"}, {"ControlButtons", "/HUD/Controls"},
       {"coinBar1", "/HUD/CoinBar"}, {"failPanel", "/Panels/Fail"}, {"checkOk", "/Panels/CheckOk"},
       {"EndPoint", "/End/EndPoint"}, {"EndPoint1", "/End/EndPoint1"}, {"EndPoint2", "/End/EndPoint2"},
       {"checktext", "/Panels/CheckText"}, {"ChangeSky", {"/Materials/ForestSky"}}, {"ChangeSky1", {"/Materials/HighSky"}},
       {"coins", "/Panels/Coins"}, {"Bike_1tex", paint(1)}, {"Bike_2tex", paint(2)}, {"Bike_3tex", paint(3)},
       {"Bike_4tex", paint(4)}, {"Bike_1", "/Materials/Paint1"}, {"Bike_2", "/Materials/Paint2"},
       {"Bike_3", "/Materials/Paint3"}, {"Bike_4", "/Materials/Paint4"}},
      {{"type", "LoadLevel"}},
      {{"type", "SoundPlayer"}, {"clip", "coin"}}}));
  // The two skies differ in preset and top colour, so a test can tell which one is in use. Each
  // paint material names the body of its own bike as its part.
  json mats = obj("Materials", json::array(), json::array({
      obj("ForestSky", json::array({{{"type", "SkyMaterial"}, {"preset", "day"}, {"top", "#102030"}}})),
      obj("HighSky", json::array({{{"type", "SkyMaterial"}, {"preset", "sunset"}, {"top", "#405060"}}})),
      obj("HurdleHit", json::array({{{"type", "PaintMaterial"}, {"texture", {{"color", "#ff0000"}}}}})),
      obj("Paint1", json::array({{{"type", "PaintMaterial"}, {"parts", {"/Bike1/body"}}}})),
      obj("Paint2", json::array({{{"type", "PaintMaterial"}, {"parts", {"/Bike2/body"}}}})),
      obj("Paint3", json::array({{{"type", "PaintMaterial"}, {"parts", {"/Bike3/body"}}}})),
      obj("Paint4", json::array({{{"type", "PaintMaterial"}, {"parts", {"/Bike4/body"}}}}))}));
  json hud = obj("HUD", json::array(), json::array({
      text("Fails"), text("Timer"), obj("CoinBar"), obj("StarBar"), obj("Controls"), obj("CoinFx")}));
  // Index 1 is the Timer in the list above. Putting another child before it would attach the timer
  // component to the wrong object.
  hud["children"][1]["components"].push_back({{"type", "timer"}});
  // The panels start hidden, so a test that finds one active knows that something opened it. Coins
  // is a visible text instead.
  json panels = obj("Panels", json::array(), json::array({
      obj("Fail", {}, {}, false), obj("Complete", {}, {}, false), obj("Pause", {}, {}, false),
      obj("CheckText", {}, {}, false), obj("CheckOk", {}, {}, false), text("Coins")}));
  // The end points, cameras and fireworks start inactive for the same reason.
  json end = obj("End", json::array(), json::array({
      obj("EndPoint", {}, {}, false), obj("EndPoint1", {}, {}, false), obj("EndPoint2", {}, {}, false),
      obj("CamA", {}, {}, false), obj("CamB", {}, {}, false), obj("CamC", {}, {}, false),
      obj("FireworksA", {}, {}, false), obj("FireworksB", {}, {}, false)}));
  json props = obj("Props", json::array(), json::array({
      obj("barrel1", {}, {}, false), obj("barrel2", {}, {}, false), obj("barrel3", {}, {}, false),
      obj("barrel4", {}, {}, false), obj("fire", {}, {}, false)}));
  // A one-second move from y 0 to y 1, disabled at first so that it stays still until something
  // enables it. The JSON is copied into each object that uses it.
  json anim = {{"type", "Animation"}, {"enabled", false}, {"keys", {{{"time", 0}, {"position", {0, 0, 0}}}, {{"time", 1}, {"position", {0, 1, 0}}}}}};
  // A checkpoint has two children, "before" shown and "after" hidden, so a swap between them can
  // be seen through active().
  json cp1 = thing("cp1", "checkpoint", json::array(), json::array({obj("before"), obj("after", {}, {}, false)}));
  cp1["position"] = {30, 0, 0};
  json cp2 = thing("cp2", "checkpoint", json::array(), json::array({obj("before"), obj("after", {}, {}, false)}));
  // This checkpoint differs from cp1 in height as well as in x, so the two positions cannot be
  // confused on either axis.
  cp2["position"] = {60, 0.5, 0};
  // Here the animation sits on the parent of the touched object; for "anim" and "carry" below it
  // sits on a child named "moving".
  json down = obj("downParent", json::array({anim}), json::array({thing("down", "DownAnim")}));
  // The hurdles start green and blue, both different from the red of HurdleHit, so a colour change
  // on either one shows.
  json things = obj("Things", json::array(), json::array({
      thing("coin1", "Coin"), thing("coin2", "Coin"), thing("coin3", "Coin"),
      thing("hurdle", "trans", json::array({{{"type", "MeshRenderer"}, {"color", "#00ff00"}}})),
      thing("hurdle2", "trans", json::array({{{"type", "MeshRenderer"}, {"color", "#0000ff"}}})),
      cp1, cp2, thing("ground", "Untagged"), thing("finish", "Finish"),
      thing("anim", "anim", json::array(), json::array({obj("moving", json::array({anim}))})),
      thing("carry", "carrystunt", json::array(), json::array({obj("moving", json::array({anim}))})),
      down, thing("crate", "destroy"), thing("fireTag", "fire"),
      thing("a1", "anim1"), thing("a2", "anim2"), thing("a3", "anim3"), thing("a4", "anim4")}));
  things["position"] = {0, -50, 0};  // far from the riders, so only the tests' own calls touch them
  // These are the scene's roots, the first parts of all the absolute paths above. Forest and Sky
  // start inactive, so a test can see which of them gets switched on.
  json objects = json::array({gm, obj("Forest", {}, {}, false), obj("Sky", {}, {}, false), mats,
                              obj("Levels", json::array(), levels), bike(1), bike(2), bike(3), bike(4),
                              obj("Maincam"), hud, panels, end, props, things});
  return {{"objects", objects}};
}

class TrackRig {
 public:
  /// Loads the rig at `level` with `bike` and the mode flags as the menu would leave them.
  explicit TrackRig(int level = 0, int bikeIndex = 0, bool mode1 = true, bool mode2 = true, bool clearStore = true)
      : engine(sl::EngineConfig{assets.root()}) {
    // With clearStore false the run state stays as the test prepared it before making the rig.
    // Values from an earlier rig do not survive either way, since its destructor resets them.
    if (clearStore) runstate::reset();
    // These statics must be in place before load(), whose first frame runs the starts. bikeIndex
    // counts from 0, while the object names count from 1.
    MenuManager2::LevelNo = level;
    MenuManager2::Mode_1 = mode1;
    MenuManager2::Mode_2 = mode2;
    bikestore::bikeIndex = bikeIndex;
    // Main and Garage are listed and written as empty scenes, so a scene change to them has
    // something to load.
    assets.write("scenes/index.json", R"({"scenes": ["Main", "GamePlay", "Garage"]})");
    assets.write("scenes/GamePlay.json", riggedScene().dump());
    assets.write("scenes/Main.json", R"({"objects": []})");
    assets.write("scenes/Garage.json", R"({"objects": []})");
  }
  // The run state is global, so it is reset here to keep this test's values out of the next one.
  ~TrackRig() { runstate::reset(); }

  /// Loads the scene and runs its first frame (the starts).
  void load() {
    // A scene that fails to load stops the test with the engine's own message, before any accessor
    // looks for objects in it.
    if (!engine.loadSceneNow("GamePlay")) throw std::runtime_error(engine.lastError());
    engine.frame(kDt);
  }
  sl::Object* at(const std::string& path) { return engine.scene().findPath(path); }
  // Read afresh on each call: index 0 gives "Bike1". Changing bikeIndex after load() makes
  // trigger() and checkpoints() look at another bike.
  std::string bikeName() { return "Bike" + std::to_string(bikestore::bikeIndex + 1); }
  // The result of the path lookup is used directly, so the scene must be loaded and the object
  // present. The same holds for the other helpers that take a path; touch() and leave() also need
  // a Collider on the object.
  BodyTrigger* trigger() { return at(bikeName() + "/Rider/BodyTrigger")->get<BodyTrigger>(); }
  CheckPointController* checkpoints() { return at(bikeName() + "/Rider/BodyTrigger")->get<CheckPointController>(); }
  gameplay* game() { return at("GameManager")->get<gameplay>(); }
  /// The body trigger meets the object at `path` (as a physics step would report it).
  void touch(const std::string& path) { trigger()->onTriggerEnter(*at(path)->get<sl::Collider>()); }
  void leave(const std::string& path) { trigger()->onTriggerExit(*at(path)->get<sl::Collider>()); }
  // Counts the parents too: an active child under an inactive level or panel reads as inactive.
  bool active(const std::string& path) { return at(path)->activeInHierarchy(); }
  std::string text(const std::string& path) { return at(path)->get<sl::UiText>()->text; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  sl::KeyValueStore& store() { return engine.store(); }

  // Must stay declared before the engine: members are built in this order and the engine's config
  // takes assets.root(). Destruction runs in reverse, so the engine goes first.
  TempAssets assets;
  sl::Engine engine;

};

}  // namespace sltest
