// Scene files: fields, references, prefabs, deferred loads, kept objects and refusals.
#include <gtest/gtest.h>

#include "TempAssets.hpp"
#include "TestBehaviours.hpp"
#include "platform/core/Engine.hpp"

using namespace sltest;

namespace {
// Gives each test its own assets folder and an engine that reads from it. Tests write their scene
// and prefab files first and load them afterwards.
class SceneFiles : public ::testing::Test {
 protected:
  SceneFiles() : engine(sl::EngineConfig{assets.root()}) {}
  // Must stay declared before engine: members are built in this order, and the engine's
  // configuration takes the folder's path. On the way out the engine goes first, then the folder.
  TempAssets assets;
  sl::Engine engine;
};

// The values for Holder differ from FieldHolder's defaults, so a field that was skipped shows up
// in the checks. Overrides are keyed by child name, then component type, then field. Cams/B is
// inactive yet is still used as a reference target.
const char* kGood = R"({
  "settings": {"sky": "day"},
  "objects": [
    {"name": "Cams", "children": [{"name": "A"}, {"name": "B", "active": false}]},
    {"name": "W", "components": [{"type": "Waiter", "seconds": 2.5}]},
    {"name": "Holder", "tag": "Ground", "layer": "Motorcycle", "position": [1, 2, 3], "rotation": [0, 0, 30],
     "components": [{"type": "FieldHolder", "flag": true, "count": 7, "speed": 45.5, "text": "yo",
                     "offset": [4, 5, 6], "target": "Cams/B", "waiter": "W", "cameras": ["Cams/A", "Cams/B"],
                     "values": [1, 2.5]}]},
    {"name": "Bike", "prefab": "Bike", "position": [10, 0, 0],
     "overrides": {"body": {"components": {"FieldHolder": {"speed": 70}}}}}
  ]
})";

// "wheel" is a sibling of body, so the path is looked up from the prefab's root and not from the
// object that holds the component. The leading slash in "/W" starts at the scene's root instead.
// Speed is left out so that only the override can set it.
const char* kBikePrefab = R"({
  "name": "Bike",
  "children": [
    {"name": "body", "components": [{"type": "FieldHolder", "target": "wheel", "waiter": "/W"}]},
    {"name": "wheel", "position": [1, 0, 0]}
  ]
})";
}  // namespace

TEST_F(SceneFiles, FieldsReferencesAndPrefabsAreSet) {
  assets.write("scenes/Good.json", kGood);
  assets.write("prefabs/Bike.json", kBikePrefab);
  ASSERT_TRUE(engine.loadSceneNow("Good")) << engine.lastError();
  auto& s = engine.scene();
  auto* h = s.find("Holder")->get<FieldHolder>();
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->count, 7);
  EXPECT_FLOAT_EQ(h->speed, 45.5f);
  EXPECT_EQ(h->text, "yo");
  EXPECT_EQ(h->offset, glm::vec3(4, 5, 6));
  // The reference is resolved to an object pointer and compared with what a path lookup finds, so
  // it must be the very same object and not one of equal name.
  EXPECT_EQ(sl::live(h->target), s.findPath("Cams/B"));
  EXPECT_EQ(sl::live(h->waiter), s.find("W")->get<Waiter>());
  ASSERT_EQ(h->cameras.size(), 2u);
  EXPECT_EQ(sl::live(h->cameras[1]), s.findPath("Cams/B"));
  // The whole number 1 in the file is accepted for a float element.
  EXPECT_EQ(h->values, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(s.find("Holder")->tag(), "Ground");
  // The file gives the layer by name, and "Motorcycle" is number 8.
  EXPECT_EQ(s.find("Holder")->layer(), 8);
  EXPECT_NEAR(s.find("Holder")->eulerAngles().z, 30, 1e-3);
  EXPECT_FLOAT_EQ(s.find("W")->get<Waiter>()->seconds, 2.5f);
  EXPECT_FALSE(s.findPath("Cams/B")->activeInHierarchy());
  EXPECT_EQ(s.settings().value("sky", ""), "day");

  // The prefab: its paths are its own, "/W" reaches the scene, the override applies.
  auto* body = s.findPath("Bike/body")->get<FieldHolder>();
  EXPECT_EQ(sl::live(body->target), s.findPath("Bike/wheel"));
  EXPECT_EQ(sl::live(body->waiter), s.find("W")->get<Waiter>());
  // 70 comes from the scene's override; without it the default of 60 would remain.
  EXPECT_FLOAT_EQ(body->speed, 70);
  EXPECT_FLOAT_EQ(body->count, 3) << "fields not in the file keep their defaults";
  // The wheel's local x of 1 is added to the 10 at which the scene places the bike.
  EXPECT_NEAR(s.findPath("Bike/wheel")->position().x, 11, 1e-5);
}

TEST_F(SceneFiles, BrokenFilesAreRefusedWithOneClearMessage) {
  // The override case needs a prefab that loads, or it would stop at the missing file before its
  // bad path is looked at.
  assets.write("prefabs/Bike.json", kBikePrefab);
  struct Case { const char* name; const char* text; const char* expected; };
  // A message reads from the outside in: file, object path, component, field, then the problem.
  // For "sekonds" that gives scenes/Bad.json, A/B, Waiter, and the unknown field. The misspelt
  // keys are deliberate, and so is the reference to A, an object that exists but has no Waiter.
  // The index in "values: [1]" counts from zero, so it points at true, the second element.
  const Case cases[] = {
      {"unknown_component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "scenes/Bad.json: A: unknown component \"Nope\""},
      {"unknown_field", R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Waiter", "sekonds": 1}]}]}]})",
       "scenes/Bad.json: A/B: Waiter: unknown field \"sekonds\""},
      {"wrong_type", R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "count": "seven"}]}]})",
       "scenes/Bad.json: A: FieldHolder: count: expected a whole number, got \"seven\""},
      {"dangling_reference", R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "target": "Ghost"}]}]})",
       "scenes/Bad.json: A: FieldHolder: target: reference \"Ghost\" names no object"},
      {"reference_without_component", R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "waiter": "A"}]}]})",
       "scenes/Bad.json: A: FieldHolder: waiter: object \"A\" has no Waiter"},
      {"bad_array_element", R"({"objects": [{"name": "A", "components": [{"type": "FieldHolder", "values": [1, true]}]}]})",
       "scenes/Bad.json: A: FieldHolder: values: [1]: expected a number"},
      {"not_json", R"({"objects": [ )", "Bad.json: not valid JSON"},
      {"missing_prefab", R"({"objects": [{"name": "A", "prefab": "Nope"}]})", "Nope.json: cannot be read"},
      {"bad_override_path", R"({"objects": [{"name": "A", "prefab": "Bike", "overrides": {"fork": {}}}]})",
       "scenes/Bad.json: A: overrides: no child \"fork\" in the prefab"},
      {"unknown_object_key", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
       "scenes/Bad.json: A: unknown key \"postion\""},
      {"unknown_layer", R"({"objects": [{"name": "A", "layer": "Moon"}]})", "scenes/Bad.json: A: layer: unknown layer"},
  };
  for (const auto& c : cases) {
    // Every case overwrites the same file, so each load has to read it again; a remembered copy
    // would bring back the previous case's message.
    assets.write("scenes/Bad.json", c.text);
    EXPECT_FALSE(engine.loadSceneNow("Bad")) << c.name;
    EXPECT_NE(engine.lastError().find(c.expected), std::string::npos)
        << c.name << ": message was: " << engine.lastError();
  }
  EXPECT_FALSE(engine.loadSceneNow("Missing"));
  EXPECT_NE(engine.lastError().find("Missing.json"), std::string::npos);
}

TEST_F(SceneFiles, RefusedLoadKeepsTheCurrentScene) {
  assets.write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
  assets.write("scenes/Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  ASSERT_TRUE(engine.loadSceneNow("Good"));
  // Only asks for the load; the file is refused during the next frame. Nothing is returned here to
  // check, so the outcome shows in which scene is current afterwards.
  engine.loadScene("Bad");
  engine.frame(0.02);
  EXPECT_EQ(engine.scene().name(), "Good");
  EXPECT_NE(engine.scene().find("Keep"), nullptr);
}

TEST_F(SceneFiles, LoadRequestedInAFrameTakesEffectAfterItAndKeptObjectsSurvive) {
  assets.write("scenes/One.json", R"({"objects": [
      {"name": "Ads", "keepAcrossLoads": true, "components": [{"type": "Recorder", "label": "ads"}]},
      {"name": "Local", "components": [{"type": "Recorder", "label": "local"}]}]})");
  assets.write("scenes/Two.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Recorder", "label": "fresh"}]}]})");
  // The index lets scenes be loaded by number, counted from zero: One is 0 and Two is 1.
  assets.write("scenes/index.json", R"({"scenes": ["One", "Two"]})");
  ASSERT_TRUE(engine.loadSceneNow("One"));
  // Lets the first scene start and run before the journal is emptied, so the counts below cover
  // only what follows the load request. The journal is shared by the whole process and may also
  // hold entries from earlier tests.
  engine.frame(0.02);
  journal().clear();
  engine.loadScene(1);
  EXPECT_EQ(engine.scene().name(), "One") << "the load waits for the end of the frame";
  engine.frame(0.02);
  EXPECT_EQ(engine.scene().name(), "Two");
  // The old scene's behaviours ran this whole frame, then ended; the kept one did not end.
  auto has = [](const std::string& e) { return std::count(journal().begin(), journal().end(), e); };
  // One update shows that the pending load did not cut the old scene's last frame short.
  EXPECT_EQ(has("local:update"), 1);
  EXPECT_EQ(has("local:destroy"), 1);
  EXPECT_EQ(has("ads:destroy"), 0);
  // A kept object is carried over without being switched off and on again, so its behaviour sees
  // neither hook.
  EXPECT_EQ(has("ads:disable"), 0);
  // The new scene wakes within the frame that performs the load, but its start hook belongs to the
  // following frame.
  EXPECT_EQ(has("fresh:awake"), 1);
  EXPECT_NE(engine.scene().find("Ads"), nullptr);
  EXPECT_EQ(engine.scene().find("Local"), nullptr);
  // Emptied again so that the single update and start below can only come from the next frame.
  journal().clear();
  engine.frame(0.02);
  EXPECT_EQ(has("ads:update"), 1) << "the kept object goes on working in the new scene";
  EXPECT_EQ(has("fresh:start"), 1);
}
