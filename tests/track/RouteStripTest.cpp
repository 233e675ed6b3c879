// The route strip's bike marker, and behaviours whose scene left their references empty.
#include <gtest/gtest.h>

#include "TrackRig.hpp"
#include "track/TractorPoint.hpp"

namespace {

// Builds a small scene of the route strip, writes it to a temporary asset folder, loads it and
// runs one frame. assets is declared before engine because the engine is given its root, and
// members are destroyed in reverse, so the folder outlasts the engine.
struct Strip {
  sltest::TempAssets assets;
  sl::Engine engine{sl::EngineConfig{assets.root()}};
  explicit Strip(bool withTrack = true) {
    runstate::reset();
    using sltest::json;
    using sltest::obj;
    // Without a track the array stays empty and the scene holds the strip alone.
    json track = json::array();
    if (withTrack) {
      // The object is taken by value, given its position and returned, so each call yields its own
      // track object.
      auto at = [](json o, float x, float y) { o["position"] = {x, y, 0}; return o; };
      track = {at(obj("finishpoint"), 400, 3), at(obj("CheckcoinsA"), 50, 1), at(obj("CheckcoinsB"), 150, 2),
               at(obj("CheckcoinsC"), 300, 0), at(obj("body"), 5, 1)};
    }
    // CoinA gets a collider and the Coin tag because the trigger test passes that collider to the
    // bike marker; the other markers are plain objects.
    json marker = [](const char* n) {
      json o = sltest::obj(n, json::array({{{"type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}}}));
      o["tag"] = "Coin";
      return o;
    }("CoinA");
    json strip = obj("Strip", json::array(), json::array({
        obj("Finish"), marker, obj("CoinB"), obj("CoinC"),
        obj("Bike", json::array({{{"type", "TractorPoint"}, {"finishpointmap", "/Strip/Finish"},
                                  {"checkcoinsAmap", "/Strip/CoinA"}, {"checkcoinsBmap", "/Strip/CoinB"},
                                  {"checkcoinsCmap", "/Strip/CoinC"}}}))}));
    json objects = track;
    objects.push_back(strip);
    assets.write("scenes/Strip.json", json{{"objects", objects}}.dump());
    // gtest's ASSERT macros cannot be used in a constructor, so a failed load is reported by a
    // throw.
    if (!engine.loadSceneNow("Strip")) throw std::runtime_error(engine.lastError());
    engine.frame(sltest::kDt);
  }
  ~Strip() { runstate::reset(); }
  sl::Object* at(const char* p) { return engine.scene().findPath(p); }
};

}  // namespace

// The track objects stand at heights 3, 1, 2 and 0, yet each marker ends at 85, so x is the part
// taken from the track.
TEST(RouteStrip, MarkersSitAtTheirTrackXAtHeight85) {
  Strip s;
  struct Case { const char* marker; float x; };
  for (const Case& c : {Case{"Strip/Finish", 400}, Case{"Strip/CoinA", 50}, Case{"Strip/CoinB", 150}, Case{"Strip/CoinC", 300}}) {
    EXPECT_EQ(s.at(c.marker)->position(), glm::vec3(c.x, 85, 0)) << c.marker;
  }
}

// The body starts at x = 5 and is moved on all three axes; the marker must take 120 and keep its
// own height and depth.
TEST(RouteStrip, BikeMarkerFollowsOnlyTheBikesX) {
  Strip s;
  s.at("body")->setPosition({120, 14, 3});  // a jump, and a crash that left the plane
  s.engine.frame(sltest::kDt);
  EXPECT_EQ(s.at("Strip/Bike")->position(), glm::vec3(120, 85, 0));
}

TEST(RouteStrip, BikeMarkerRemovesTheCoinMarkersItPasses) {
  Strip s;
  auto* tp = s.at("Strip/Bike")->get<TractorPoint>();
  // The contact is handed over directly, without waiting for physics, and the frame after it lets
  // the removal take hold.
  tp->onTriggerEnter(*s.at("Strip/CoinA")->get<sl::Collider>());
  s.engine.frame(sltest::kDt);
  EXPECT_EQ(s.at("Strip/CoinA"), nullptr);
}

// Names that are not found must hide their markers and not stop the update, so a further frame is
// run before looking.
TEST(RouteStrip, ATrackWithoutItsNamedObjectsHidesTheMarkersAndRunsOn) {
  Strip s(false);
  s.engine.frame(sltest::kDt);
  EXPECT_FALSE(s.at("Strip/Finish")->activeSelf());
  EXPECT_FALSE(s.at("Strip/CoinB")->activeSelf());
}

// A riding scene whose behaviours were given nothing: every hook and button logs and carries on.
TEST(EmptyReferences, SetUpButtonsAndTagsSurviveWithNothingSet) {
  sltest::TempAssets assets;
  runstate::reset();
  // Level 12 and bike 2 would be valid in a full scene. Here the level and bike lists are empty,
  // so both must fall back to 0.
  MenuManager2::LevelNo = 12;
  bikestore::bikeIndex = 2;
  bikestore::Bikeclr = 6;
  assets.write("scenes/index.json", R"({"scenes": ["GamePlay"]})");
  assets.write("scenes/GamePlay.json", R"({"objects": [
    {"name": "GameManager", "components": [{"type": "gameplay"}, {"type": "LoadLevel"}]},
    {"name": "Rider", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "BodyTrigger"},
                                     {"type": "CheckPointController"}]},
    {"name": "cp", "tag": "checkpoint", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "finish", "tag": "Finish", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "anim", "tag": "anim", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "hurdle", "tag": "trans", "components": [{"type": "BoxCollider", "isTrigger": true}]},
    {"name": "ground", "components": [{"type": "BoxCollider", "isTrigger": true}]}]})");
  sl::Engine engine{sl::EngineConfig{assets.root()}};
  // The flag is set so that the set-up also tries to restore a checkpoint while it has no bike to
  // move.
  engine.store().setFloat("CheckPoint", 1.0f);
  ASSERT_TRUE(engine.loadSceneNow("GamePlay")) << engine.lastError();
  engine.frame(sltest::kDt);
  EXPECT_EQ(MenuManager2::LevelNo, 0);
  EXPECT_EQ(bikestore::bikeIndex, 0);
  auto* g = engine.scene().find("GameManager")->get<gameplay>();
  for (const char* b : {"pause", "Resume", "Checkpoint", "Ok"}) g->ButtonFunction(b);
  g->OnCheckPoint();
  auto* bt = engine.scene().find("Rider")->get<BodyTrigger>();
  // The finish comes before the ground on purpose: contact after a finish is not a fail, so this
  // pass goes through the finish without a reload.
  for (const char* o : {"cp", "anim", "hurdle", "finish", "ground"}) bt->onTriggerEnter(*engine.scene().find(o)->get<sl::Collider>());
  engine.frame(sltest::kDt);
  // The finish is cleared by hand and two fails are set, so the next contact counts as the third
  // and takes the game-over path with no panel, label or sound assigned.
  BodyTrigger::finish = false;
  BodyTrigger::mainfail = 2;
  bt->onTriggerEnter(*engine.scene().find("ground")->get<sl::Collider>());
  // At sixty frames a second 300 frames are 5 s, past the delay of about 4 s after which the
  // finish calls for its complete panel.
  for (int i = 0; i < 300; ++i) engine.frame(sltest::kDt);  // the complete call comes and goes
  EXPECT_EQ(BodyTrigger::mainfail, 3);
  runstate::reset();
}
