/*
 * Builds a menu scene and a garage scene as JSON text, writes them with settings and the ad prefab
 * into a temporary assets folder, and starts an engine on that folder. Components refer to other
 * objects by path, such as "/P5", so the names given in the loops and the paths listed in the
 * component fields must stay in step. The constructor puts the files in place before it makes the
 * engine, then installs the ad double before a scene is opened. Tests open a scene by name and
 * look up its objects by path.
 */
#include "menus/MenuFixture.hpp"

#include <fstream>

#include <nlohmann/json.hpp>

namespace menutest {
namespace {

using nlohmann::json;

// The "active" key is written just for objects that start hidden; the others leave it to the
// loader's default.
json plain(const std::string& name, bool active = true) {
  json o = {{"name", name}};
  if (!active) o["active"] = false;
  return o;
}

// Gives the list a component field expects: names("/P", 3) is ["/P0", "/P1", "/P2"], and n = 0
// gives an empty array.
json names(const std::string& prefix, int n) {
  json a = json::array();
  for (int i = 0; i < n; ++i) a.push_back(prefix + std::to_string(i));
  return a;
}

const char* kSettings = R"({"ads": {"network": "offline", "appID": "app-1", "bannerTL": "unit-tl",
  "bannerCorners": "unit-c", "interstitialID": "unit-i", "videonetID": "game-9"}})";

}  // namespace

std::string menuScene(bool ads) {
  json objs = json::array();
  for (int i = 0; i < 10; ++i) {
    // P0 alone starts shown.
    json p = plain("P" + std::to_string(i), i == 0);
    // The outermost braces make a one-element JSON array and the next ones an object; dropping a
    // pair changes the shape of the scene. P5 starts hidden, so a test starts the loading wait by
    // showing it.
    if (i == 5) p["components"] = {{{"type", "loading"}, {"sceneName", "GamePlay"}, {"sbar", "/Sbar"}}};
    if (i == 2) p["children"] = {{{"name", "Anim"}, {"components", {{{"type", "Animation"}, {"enabled", false},
                                   {"keys", {{{"time", 0}, {"alpha", 0}}, {{"time", 0.3}, {"alpha", 1}}}}}}}}};
    if (i == 3) p["children"] = {{{"name", "Anim"}, {"components", {{{"type", "Animation"}, {"enabled", false},
                                   {"keys", {{{"time", 0}, {"alpha", 0}}, {{"time", 0.3}, {"alpha", 1}}}}}}}}};
    objs.push_back(p);
  }
  for (int k = 0; k < 28; ++k) objs.push_back(plain("L" + std::to_string(k)));
  for (const char* n : {"SoundOn", "Soundoff", "Sbar"}) objs.push_back(plain(n));
  for (const char* n : {"noCrashTxt", "Mode2_txt", "lvl16_25_26_29", "lvltimetxt", "backfliptext", "timelevl5txt"})
    objs.push_back({{"name", n}, {"components", {{{"type", "UiText"}, {"text", n}}}}});
  // The counts 10 and 28 must match the loops above, or paths would point at objects that don't
  // exist. BackgroundMusic names "/Menu", the object that holds this component, because the sound
  // player sits beside it.
  json menu = {{"type", "MenuManager2"}, {"Panels", names("/P", 10)}, {"levellock", names("/L", 28)},
               {"SoundOn", "/SoundOn"}, {"Soundoff", "/Soundoff"}, {"BackgroundMusic", "/Menu"},
               {"animationpanel", "/P2/Anim"}, {"animationpanel1", "/P3/Anim"},
               {"noCrashTxt", "/noCrashTxt"}, {"Mode2_txt", "/Mode2_txt"}, {"lvl16_25_26_29", "/lvl16_25_26_29"},
               {"lvltimetxt", "/lvltimetxt"}, {"backfliptext", "/backfliptext"}, {"timelevl5txt", "/timelevl5txt"}};
  objs.push_back({{"name", "Menu"}, {"components", {menu, {{"type", "SoundPlayer"}, {"clip", "music"}, {"volume", 1}}}}});
  if (ads) objs.push_back({{"name", "ADManager"}, {"prefab", "ADManager"}});
  return json({{"objects", objs}}).dump(1);
}

std::string garageScene(bool ads) {
  json objs = json::array();
  for (int i = 0; i < 9; ++i) objs.push_back(plain("G" + std::to_string(i), i == 0));
  for (int k = 0; k < 4; ++k) {
    objs.push_back(plain("Bike" + std::to_string(k), k == 0));
    objs.push_back(plain("Spec" + std::to_string(k), k == 0));
    objs.push_back(plain("Mark" + std::to_string(k), false));
    objs.push_back({{"name", "Part" + std::to_string(k)},
                    {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"color", "#808080"}}}}});
    objs.push_back({{"name", "Mat" + std::to_string(k)},
                    {"components", {{{"type", "PaintMaterial"}, {"parts", {"/Part" + std::to_string(k)}}}}}});
  }
  // Three locks and three buy buttons stand against four bikes, so these lists are one shorter
  // than Bikes.
  for (int k = 0; k < 3; ++k) {
    objs.push_back(plain("Lock" + std::to_string(k), false));
    objs.push_back(plain("Buy" + std::to_string(k)));
  }
  for (int n = 0; n < 12; ++n) objs.push_back(plain("C" + std::to_string(n)));
  objs.push_back({{"name", "Coins"}, {"components", {{{"type", "UiText"}, {"text", "?"}}}}});
  objs.push_back(plain("Select"));
  json store = {{"type", "bikestore"}, {"Panels", names("/G", 9)}, {"Bikes", names("/Bike", 4)},
                {"Specifcations", names("/Spec", 4)}, {"Bikespe", names("/Mark", 4)}, {"Bikelocks", names("/Lock", 3)},
                {"LockBtns", names("/Buy", 3)}, {"BikeColorLock", names("/C", 12)}, {"coins", "/Coins"},
                {"SelectBtn", "/Select"}};
  // The sixteen shades all differ, so a part's colour tells which bike and which paint it got: the
  // first digit is the bike from 1, the second the paint from 0. "#230000" is the second bike's
  // fourth paint.
  const char* shades[4][4] = {{"#100000", "#110000", "#120000", "#130000"}, {"#200000", "#210000", "#220000", "#230000"},
                              {"#300000", "#310000", "#320000", "#330000"}, {"#400000", "#410000", "#420000", "#430000"}};
  for (int b = 0; b < 4; ++b) {
    json tex = json::array();
    for (int c = 0; c < 4; ++c) tex.push_back({{"color", shades[b][c]}, {"pattern", c == 3 ? "carbon" : ""}});
    // Field names count from 1 while the loop counts from 0: b = 0 fills Bike_1tex and points
    // Bike_1 at /Mat0.
    store["Bike_" + std::to_string(b + 1) + "tex"] = tex;
    store["Bike_" + std::to_string(b + 1)] = "/Mat" + std::to_string(b);
  }
  objs.push_back({{"name", "Store"}, {"components", {store}}});
  if (ads) objs.push_back({{"name", "ADManager"}, {"prefab", "ADManager"}});
  return json({{"objects", objs}}).dump(1);
}

MenuTest::MenuTest() {
  runstate::reset();
  const char* src = std::getenv("SL_ASSETS");
  std::filesystem::path game = src && *src ? src : SL_SOURCE_ASSETS;
  // copy_file makes no folders and throws on failure, so the temporary root must already hold a
  // prefabs folder and the source assets must have the prefab.
  std::filesystem::copy_file(game / "prefabs" / "ADManager.json", assets_.root() / "prefabs" / "ADManager.json");
  assets_.write("settings.json", kSettings);
  assets_.write("scenes/Main.json", menuScene());
  assets_.write("scenes/MainNoAds.json", menuScene(false));
  assets_.write("scenes/Garage.json", garageScene());
  assets_.write("scenes/GarageNoAds.json", garageScene(false));
  assets_.write("scenes/GamePlay.json", R"({"objects": [{"name": "Ride"}]})");
  engine_ = std::make_unique<sl::Engine>(sl::EngineConfig{assets_.root()});
  ads_.install(*engine_);
}

MenuTest::~MenuTest() {
  // Members are destroyed after this body ends, so without the explicit reset the engine's
  // teardown would run after the run state was cleared and could leave changes for the next test.
  engine_.reset();
  runstate::reset();
}

void MenuTest::open(const std::string& name) {
  // A failed ASSERT returns from open alone: the frame is skipped, but the calling test carries
  // on.
  ASSERT_TRUE(engine_->loadSceneNow(name)) << engine_->lastError();
  frame();
}

sl::Object& MenuTest::object(const std::string& path) {
  sl::Object* o = engine_->scene().findPath(path);
  // Throwing makes a mistyped path fail the test at once, also through shown(), instead of passing
  // for a hidden object.
  if (!o) throw std::runtime_error("no object " + path);
  return *o;
}

std::string MenuTest::shownPanels(const std::string& prefix, int n) {
  std::string out;
  // Names come out in index order, and the text is empty when none is shown. An n beyond the
  // existing objects throws.
  for (int i = 0; i < n; ++i)
    if (shown(prefix + std::to_string(i))) out += (out.empty() ? "" : " ") + prefix + std::to_string(i);
  return out;
}

}  // namespace menutest
