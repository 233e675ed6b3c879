/*
 * Turns the level and bike choices held in the statics of MenuManager2 and bikestore into a
 * playable scene. awake() first corrects choices that have no object, and start() then switches on
 * the environment, bike, paint, track and end point in an order where later steps depend on
 * earlier ones. Keys and scene buttons share ButtonFunction and OnRestart. Continuing and
 * restarting both load "GamePlay", and the CheckPoint flag in the store tells start() whether to
 * move the bike to the saved position.
 */
#include "track/gameplay.hpp"

#include "ads/ADManager.hpp"
#include "menus/MenuManager2.hpp"
#include "menus/bikestore.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/CoinTask.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"
#include "track/CheckPointController.hpp"
#include "track/SkyMaterial.hpp"
#include "track/TrackRules.hpp"

namespace {

// The facade's banner call by name: the riding scene works with or without the ads module.
void hideBannerSmart() {
  ADManager* ads = ADManager::Instance();
  if (!ads) return;
  // The method is looked up in the type's table at run time, so a facade that does not register
  // this name is passed over.
  auto it = ads->type().methods.find("HideBannerSmart");
  if (it != ads->type().methods.end()) it->second(*ads);
}

// Bounds-checked access that gives a pointer or null: with two entries, 0 and 1 give a pointer
// while -1 and 2 give null. The pointer leads into the vector itself, so it must not be kept
// across a change of the vector's size.
template <class T> T* at(const std::vector<T>& v, int i) {
  return i >= 0 && size_t(i) < v.size() ? const_cast<T*>(&v[size_t(i)]) : nullptr;
}

}  // namespace

void gameplay::setActive(const sl::ObjectRef& r, bool on, const char* field) {
  if (auto* o = track::need(*this, sl::live(r), field)) o->setActive(on);
}

// Indexes outside the scene's arrays fall back to the first level and the free bike before
// anything reads them (the cameras pick their bike by the same index).
void gameplay::awake() {
  int L = MenuManager2::LevelNo;
  // An index in range whose slot holds no live object counts as missing too, so both an empty slot
  // 7 and a number past the end lead to level 0.
  if (L < 0 || size_t(L) >= levels.size() || !sl::live(levels[size_t(L)])) {
    track::sceneWarn(*this, "level " + std::to_string(L) + " has no track object in levels (" +
                                std::to_string(levels.size()) + " entries); riding level 0");
    // The correction is written back to the static, because start() and placeEndPoint() read the
    // level from there again.
    MenuManager2::LevelNo = 0;
  }
  int b = bikestore::bikeIndex;
  if (b < 0 || size_t(b) >= Bikes.size() || !sl::live(Bikes[size_t(b)])) {
    track::sceneWarn(*this, "bike " + std::to_string(b) + " is not in Bikes (" + std::to_string(Bikes.size()) +
                                " entries); riding bike 0");
    bikestore::bikeIndex = 0;
  }
}

void gameplay::setSky(const std::vector<sl::Ref<SkyMaterial>>& skies, int index, const char* field) {
  auto* ref = at(skies, index);
  SkyMaterial* sky = ref ? sl::live(*ref) : nullptr;
  if (!sky) { track::sceneWarn(*this, std::string(field) + "[" + std::to_string(index) + "] is not set"); return; }
  sky->applyTo(scene());
}

void gameplay::start() {
  const int L = MenuManager2::LevelNo;
  hideBannerSmart();
  track::noteModeOfLevel(L);
  // Levels up to 14 use the first environment and sky list, and levels from 15 use the second. The
  // level number is whole, so exactly one of the two blocks runs.
  if (L <= 14) {
    setActive(Mode_1, true, "Mode_1");
    RandomChangeTexture = engine().random().range(0, 1);
    setSky(ChangeSky, RandomChangeTexture, "ChangeSky");
  }
  if (L >= 15) {
    setActive(Mode_2, true, "Mode_2");
    RandomChangeTexture1 = engine().random().range(0, 1);
    setSky(ChangeSky1, RandomChangeTexture1, "ChangeSky1");
  }
  // Bike 0 is hidden before the chosen one is shown. In the other order, choosing bike 0 would
  // leave it hidden.
  if (!Bikes.empty()) setActive(Bikes[0], false, "Bikes[0]");
  if (auto* b = at(Bikes, bikestore::bikeIndex)) setActive(*b, true, "Bikes[bikeIndex]");
  paint();
  // These go off before placeEndPoint() runs, as it switches on the one the level needs and hiding
  // them later would undo that.
  setActive(EndPoint, false, "EndPoint");
  setActive(EndPoint1, false, "EndPoint1");
  // The track has to be active before placeEndPoint(), whose search accepts only markers that are
  // active in the hierarchy.
  if (auto* l = at(levels, L)) setActive(*l, true, "levels[LevelNo]");
  placeEndPoint();
  // The flag is a float that must equal exactly 1, and a key that was never stored reads as 0, so
  // a first ride keeps the bike at its scene position.
  if (store().getFloat(keys::CheckPoint, 0.0f) == 1.0f) OnCheckPoint();
}

// One colour choice is split into a bike model and a texture within that model's list. A negative
// model means there is nothing to paint, and the materials stay as they are.
void gameplay::paint() {
  const track::PaintSlot s = track::paintSlot(bikestore::Bikeclr);
  if (s.model < 0) return;
  // The two arrays run in parallel and s.model must be 0 to 3 to index them. Model 2 with texture
  // 1, for example, puts Bike_3tex[1] on Bike_3, and the warnings name it "Bike_3".
  const sl::Ref<PaintMaterial>* mats[] = {&Bike_1, &Bike_2, &Bike_3, &Bike_4};
  const std::vector<track::PaintTexture>* texs[] = {&Bike_1tex, &Bike_2tex, &Bike_3tex, &Bike_4tex};
  const std::string name = "Bike_" + std::to_string(s.model + 1);
  PaintMaterial* m = sl::live(*mats[s.model]);
  const track::PaintTexture* t = at(*texs[s.model], s.texture);
  if (!m) { track::sceneWarn(*this, name + " is not set"); return; }
  if (!t) { track::sceneWarn(*this, name + "tex[" + std::to_string(s.texture) + "] is missing"); return; }
  m->setMainTexture(*t);
}

// Searches depth first with the root itself included, so the first match in child order wins. A
// marker under an inactive parent is not accepted, even when its own switch is on.
sl::Object* gameplay::findActiveNamed(sl::Object& root, const std::string& name) {
  if (root.activeInHierarchy() && root.name() == name) return &root;
  for (auto* c : root.children())
    if (auto* f = findActiveNamed(*c, name)) return f;
  return nullptr;
}

void gameplay::placeEndPoint() {
  const track::EndGroup g = track::endPointGroup(MenuManager2::LevelNo, MenuManager2::Mode_1, MenuManager2::Mode_2);
  const sl::ObjectRef* ep = nullptr;
  const char* field = "";
  switch (g) {
    case track::EndGroup::A: ep = &EndPoint1; field = "EndPoint1"; break;
    case track::EndGroup::B: ep = &EndPoint; field = "EndPoint"; break;
    case track::EndGroup::C: ep = &EndPoint2; field = "EndPoint2"; break;
    case track::EndGroup::None: return;
  }
  sl::Object* end = track::need(*this, sl::live(*ep), field);
  if (!end) return;
  // The end point is switched on before the marker search, so if no marker is found it still
  // shows, at the position the scene gave it.
  end->setActive(true);
  // The marker is looked for in the level's own track first, so another level's marker never wins.
  const std::string marker = track::endPointMarker(g);
  sl::Object* m = nullptr;
  if (auto* l = at(levels, MenuManager2::LevelNo); l && sl::live(*l)) m = findActiveNamed(*sl::live(*l), marker);
  // A level whose own track holds no such marker falls back to a search by name through the whole
  // scene.
  if (!m) m = scene().find(marker);
  if (!m) { track::sceneWarn(*this, "no active end-point marker \"" + marker + "\" for level " + std::to_string(MenuManager2::LevelNo)); return; }
  end->setPosition(m->position());
}

// All four entries of Bike are moved, not just the chosen one, and an unset entry is reported
// without stopping the rest. A coordinate that was never stored reads as 0.
void gameplay::OnCheckPoint() {
  const glm::vec3 p{store().getFloat(keys::CheckPointX, 0.0f), store().getFloat(keys::CheckPointY, 0.0f),
                    store().getFloat(keys::CheckPointZ, 0.0f)};
  for (int i = 0; i < 4; ++i) {
    auto* r = at(Bike, i);
    sl::Object* o = r ? sl::live(*r) : nullptr;
    if (o) o->setPosition(p);
    else track::sceneWarn(*this, "Bike[" + std::to_string(i) + "] is not set");
  }
}

void gameplay::ButtonFunction(const std::string& name) {
  if (name == "pause") {
    time().setTimeScale(0.01f);  // not 0: the game runs on at a hundredth of its speed
    setActive(ControlButtons, false, "ControlButtons");
    setActive(PausePanel, true, "PausePanel");
  } else if (name == "Resume") {
    time().setTimeScale(1.0f);
    hideBannerSmart();
    setActive(timerbn, true, "timerbn");
    setActive(PausePanel, false, "PausePanel");
    setActive(ControlButtons, true, "ControlButtons");
    setActive(coinBar1, false, "coinBar1");
  } else if (name == "Home") {
    time().setTimeScale(1.0f);
    engine().loadScene("Main");
  } else if (name == "Checkpoint") {
    BodyTrigger::mainfail = 0;
    CheckPointController* cc = sl::live(CheckPointController::Instance);
    // The continue is charged only when a controller with a live TempPos exists; otherwise no
    // coins are taken and the notice appears.
    if (cc && sl::live(cc->TempPos)) {
      setActive(failPanel, false, "failPanel");
      BodyTrigger::prefabScorer -= 100;  // the total is not checked first: it may go below zero
      // The new total is stored before the scene loads, so a total of 250 is kept as 150. The
      // label below reads it back from the store.
      store().setInt(keys::TotalScore, BodyTrigger::prefabScorer);
      if (auto* t = sl::live(coins)) t->setText(std::to_string(store().getInt(keys::TotalScore, BodyTrigger::prefabScorer)));
      // Unlike OnRestart, this path leaves the CheckPoint flag alone, so a flag of 1 still sends
      // the bike to the saved position in start().
      engine().loadScene("GamePlay");
    } else {
      // The notice comes up over the fail panel, which stays shown: hiding it and showing it
      // again on "Ok" would bank the ride's coins a second time.
      setActive(checktext, true, "checktext");
      setActive(checkOk, true, "checkOk");
    }
  } else if (name == "Ok") {
    setActive(failPanel, true, "failPanel");
    setActive(checkOk, false, "checkOk");
    setActive(checktext, false, "checktext");
  }
}

void gameplay::OnRestart() {
  results::startAttempt();
  engine().loadScene("GamePlay");
  // With the flag at 0, start() skips OnCheckPoint(). The saved coordinates stay in the store but
  // go unused.
  store().setFloat(keys::CheckPoint, 0.0f);
  BodyTrigger::mainfail = 0;
}

void gameplay::garage() { engine().loadScene("Garage"); }

// Keys read unscaled presses, so they work at the pause's hundredth of speed too.
void gameplay::update() {
  const sl::Input& in = input();
  if (in.pressed(sl::Key::Escape)) {
    sl::Object* pp = sl::live(PausePanel);
    sl::Object* cb = sl::live(ControlButtons);
    // The pause panel is tested first, so Escape closes an open pause before anything else. When
    // neither the panel nor the controls are showing, the key does nothing.
    if (pp && pp->activeSelf()) ButtonFunction("Resume");
    else if (cb && cb->activeInHierarchy()) ButtonFunction("pause");  // only while riding
  }
  if (in.pressed(sl::Key::R)) OnRestart();
}

// Scene data and buttons refer to members by these strings, so renaming one also means changing
// the scenes that use it. The two sky draws are left out because start() works them out.
void gameplay::describe(sl::TypeBuilder<gameplay>& t) {
  t.field("levels", &gameplay::levels)
      .field("Bike", &gameplay::Bike)
      .field("Bikes", &gameplay::Bikes)
      .field("timerbn", &gameplay::timerbn)
      .field("Mode_1", &gameplay::Mode_1)
      .field("Mode_2", &gameplay::Mode_2)
      .field("PausePanel", &gameplay::PausePanel)
      .field("ControlButtons", &gameplay::ControlButtons)
      .field("coinBar1", &gameplay::coinBar1)
      .field("failPanel", &gameplay::failPanel)
      .field("checkOk", &gameplay::checkOk)
      .field("EndPoint", &gameplay::EndPoint)
      .field("EndPoint1", &gameplay::EndPoint1)
      .field("EndPoint2", &gameplay::EndPoint2)
      .field("checktext", &gameplay::checktext)
      .field("ChangeSky", &gameplay::ChangeSky)
      .field("ChangeSky1", &gameplay::ChangeSky1)
      .field("coins", &gameplay::coins)
      .field("Bike_1tex", &gameplay::Bike_1tex)
      .field("Bike_2tex", &gameplay::Bike_2tex)
      .field("Bike_3tex", &gameplay::Bike_3tex)
      .field("Bike_4tex", &gameplay::Bike_4tex)
      .field("Bike_1", &gameplay::Bike_1)
      .field("Bike_2", &gameplay::Bike_2)
      .field("Bike_3", &gameplay::Bike_3)
      .field("Bike_4", &gameplay::Bike_4)
      .method("ButtonFunction", &gameplay::ButtonFunction)
      .method("OnRestart", &gameplay::OnRestart)
      .method("garage", &gameplay::garage)
      .method("OnCheckPoint", &gameplay::OnCheckPoint);
}

SL_REGISTER(gameplay);
