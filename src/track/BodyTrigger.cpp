/*
 * Turns the rider's trigger contacts into ride events, chosen by the tag of the object touched. A
 * contact enters through onTriggerEnter, which acts at once or passes it to finishSequence,
 * hurdleContact or failCount. Fails are counted in a static field, so the count outlasts the scene
 * reload that the first two cause. Once finish is set, update saves the result every frame and a
 * timed routine brings up the complete panel. start has to run before any contact, because it
 * creates the sound players and turns off contacts with the rider's own parts.
 */
#include "track/BodyTrigger.hpp"

#include "menus/MenuManager2.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/CoinTask.hpp"
#include "riding/BikeController.hpp"
#include "state/SavedKeys.hpp"
#include "track/PaintMaterial.hpp"
#include "track/TrackRules.hpp"

namespace {

// Climbs parent by parent; an object without a parent is its own root.
sl::Object* rootOf(sl::Object& o) {
  sl::Object* r = &o;
  while (r->parent()) r = r->parent();
  return r;
}

// Appends depth-first, an object's own colliders before those of its children, so callers pass in
// an empty list.
void collectColliders(sl::Object& o, std::vector<sl::Collider*>& out) {
  o.getAll(out);
  for (auto* c : o.children()) collectColliders(*c, out);
}

// Reloads the running scene by its place in the scene list (by name if it is not listed).
void reloadScene(sl::Scene& scene) {
  // If a name is listed twice, its first place is loaded.
  auto list = scene.engine().sceneList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == scene.name()) { scene.engine().loadScene(int(i)); return; }
  scene.engine().loadScene(scene.name());
}

}  // namespace

// The field name only tells track::need which reference is meant; when that returns null, nothing
// is shown or hidden.
void BodyTrigger::show(const sl::ObjectRef& r, bool on, const char* field) {
  if (auto* o = track::need(*this, sl::live(r), field)) o->setActive(on);
}

// Runs again in the reloaded scene, so the text shows fails carried over from earlier tries: after
// one fail, mainfail is already 1 here.
void BodyTrigger::start() {
  finish = false;
  if (auto* t = sl::live(mainfailtxt)) t->setText(track::failText(mainfail));
  else track::sceneWarn(*this, "mainfailtxt is not set");
  Coinss = 0;
  show(CoinSound1, false, "CoinSound1");
  show(coinBar, false, "coinBar");
  show(starBar, false, "starBar");
  // The saved total wins over whatever the static field still holds from an earlier scene.
  prefabScorer = store().getInt(keys::TotalScore, 0);
  store().setInt(keys::TotalStars, currentStars);
  // Auto-play is switched off because these three sounds have to wait for failCount.
  auto makePlayer = [this](const sl::ClipRef& clip) {
    auto* p = object().add<sl::SoundPlayer>();
    p->playOnAwake = false;
    p->spatial = true;  // linear fall-off with distance
    p->setClip(clip);
    return p;
  };
  bonesCrackSC = makePlayer(bonesCrackSound);
  hitSC = makePlayer(hitSound);
  oohCrowdSC = makePlayer(oohCrowdSound);
  ignoreOwnColliders();
}

// The body's volume sits inside the rider and over the bike; their own parts are untagged
// and would read as a fail the moment the ride starts.
void BodyTrigger::ignoreOwnColliders() {
  std::vector<sl::Collider*> mine, all;
  object().getAll(mine);
  collectColliders(*rootOf(object()), all);
  // Pairs each collider of this object with each one in the whole rider and bike tree, leaving out
  // only itself: one here, among 10 in the tree, makes 9 ignored pairs. The list is taken once, so
  // a collider added later is not covered.
  for (auto* a : mine)
    for (auto* b : all)
      if (a != b) sl::physics::ignoreCollision(*a, *b);
}

// The first matching tag decides, and a tag not listed, such as "Ground", has no effect.
void BodyTrigger::onTriggerEnter(sl::Collider& other) {
  sl::Object& o = other.object();
  const std::string& tag = o.tag();
  if (tag == "Finish") {
    // A second pass through the finish volume (a bouncing body) must not run the sequence again.
    if (!BikeController::crash && !finish) finishSequence();
  } else if (tag == "checkpoint") {
    // The order of the children carries the meaning: 0 is the flag before the pass, 1 the flag
    // after it. Touching the checkpoint again leaves them as they are.
    const auto& kids = o.children();
    if (kids.size() < 2) { track::sceneWarn(*this, "checkpoint " + o.path() + " needs two children (flag before, flag after)"); return; }
    kids[0]->setActive(false);
    kids[1]->setActive(true);
  } else if (tag == "trans") {
    // While hurcol is up, further hurdle contacts are dropped, so one brush with a hurdle counts
    // once.
    if (!hurcol) hurdleContact(o);
  } else if (tag == "Untagged") {
    // After the line the ride is won: a rider slumping onto the ground is not a fail.
    if (finish) return;
    failCount();
  } else if (tag == "Coin") {
    scene().destroy(o);
    show(CoinSound1, true, "CoinSound1");
    if (auto* s = sl::live(CoinSound)) s->play();
    else track::sceneWarn(*this, "CoinSound is not set");
    // Coinss holds value and coincount holds pieces: three coins add 150 to one and 3 to the
    // other.
    Coinss += 50;
    coincount += 1;
    results::coinTaken(o.path());
  } else if (tag == "anim" || tag == "carrystunt") {
    animateFirstChild(o);
  } else if (tag == "anim1") {
    show(barrel1, true, "barrel1");
  } else if (tag == "anim2") {
    show(barrel2, true, "barrel2");
  } else if (tag == "anim3") {
    show(barrel3, true, "barrel3");
  } else if (tag == "anim4") {
    show(barrel4, true, "barrel4");
  } else if (tag == "destroy") {
    scene().destroy(o);
  } else if (tag == "fire") {
    show(fire, true, "fire");
  }
}

// The animation must sit on the first child itself, not deeper. The level builder creates the
// seesaw's plank and the drawbridge's deck first for this reason.
void BodyTrigger::animateFirstChild(sl::Object& o) {
  sl::Animation* a = o.children().empty() ? nullptr : o.children()[0]->get<sl::Animation>();
  if (!a) { track::sceneWarn(*this, o.path() + " (tag " + o.tag() + ") has no first child with an Animation"); return; }
  a->setEnabled(true);
}

// Acts on leaving and on the parent, since the volume is a child of the thing that moves: a
// falling bridge waits until the rider is off it.
void BodyTrigger::onTriggerExit(sl::Collider& other) {
  sl::Object& o = other.object();
  if (!o.compareTag("DownAnim")) return;
  sl::Animation* a = o.parent() ? o.parent()->get<sl::Animation>() : nullptr;
  if (!a) { track::sceneWarn(*this, o.path() + " (tag DownAnim) has no parent with an Animation"); return; }
  a->setEnabled(true);
}

// finish goes up first: it keeps onTriggerEnter from running this twice and makes it ignore
// untagged contacts from here on. A reference that is not set is skipped and the rest still runs.
void BodyTrigger::finishSequence() {
  finish = true;
  if (auto* bs = track::need(*this, sl::live(BikeSound), "BikeSound")) {
    if (auto* p = bs->get<sl::SoundPlayer>()) p->setEnabled(false);
    else track::sceneWarn(*this, "BikeSound has no SoundPlayer");
  }
  BikeController::isControllable = false;
  show(timer, false, "timer");
  show(failchance, false, "failchance");
  show(ControlButtons, false, "ControlButtons");
  if (auto* b = track::need(*this, sl::live(Bike), "Bike")) {
    // A kinematic body no longer answers to forces or gravity.
    if (auto* rb = b->get<sl::Rigidbody>()) rb->setKinematic(true);
    else track::sceneWarn(*this, "Bike has no Rigidbody");
  }
  // The level number and the two mode flags choose which end camera takes over; None leaves the
  // main camera on.
  switch (track::endPointGroup(MenuManager2::LevelNo, MenuManager2::Mode_1, MenuManager2::Mode_2)) {
    case track::EndGroup::A:
      show(firework1, true, "firework1");
      show(endcam1, true, "endcam1");
      show(Maincam, false, "Maincam");
      break;
    case track::EndGroup::B:
      show(firework, true, "firework");
      show(endcam, true, "endcam");
      show(Maincam, false, "Maincam");
      break;
    case track::EndGroup::C:
      show(endcam3, true, "endcam3");
      show(Maincam, false, "Maincam");
      break;
    case track::EndGroup::None:
      break;
  }
  // The routine is started by the name registered in describe, so the two strings must stay the
  // same.
  startRoutine("completecall");
  auto* bc = rootOf(object())->get<BikeController>();
  // Adds the rotation lock to the constraints already set; passing FreezeRotation alone would drop
  // the others.
  if (auto* rw = bc ? sl::live(bc->rearWheel) : nullptr) rw->setConstraints(rw->getConstraints() | sl::FreezeRotation);
  else track::sceneWarn(*this, "the root of the rider has no BikeController with a rearWheel");
}

// Leaves the end camera and fireworks 4 seconds before the panel appears and the main camera comes
// back.
sl::Routine BodyTrigger::completecall() {
  co_await sl::WaitSeconds{4.0};
  show(completePanel1, true, "completePanel1");
  show(ControlButtons, false, "ControlButtons");
  show(coinBar, false, "coinBar");
  show(starBar, false, "starBar");
  show(endcam, false, "endcam");
  show(Maincam, true, "Maincam");
}

// The routine lowers hurcol only after its half-second wait, so it may be started before the flag
// is raised at the end.
void BodyTrigger::hurdleContact(sl::Object& other) {
  startRoutine("hurdlecollidecall");
  std::vector<sl::MeshRenderer*> rs;
  other.getAll(rs);
  if (rs.empty()) {
    track::sceneWarn(*this, "hurdle " + other.path() + " has no MeshRenderer");
  } else {
    // Copies the hurdle's first material into every slot. This has to come before paint, which
    // gives the hurdle a new one.
    for (auto& m : oldmaterial) m = rs[0]->material();
    if (oldmaterial.size() < 4) track::sceneWarn(*this, "oldmaterial has fewer than 4 entries");
    if (auto* c = sl::live(change)) c->paint(other);
    else track::sceneWarn(*this, "change is not set");
  }
  hurcol = true;
}

sl::Routine BodyTrigger::hurdlecollidecall() {
  co_await sl::WaitSeconds{0.5};
  hurcol = false;
}

// Counts first and then decides: fails 1 and 2 reload the scene and return, and only from the
// third on does the code reach the fail panel.
void BodyTrigger::failCount() {
  mainfail += 1;
  if (auto* t = sl::live(mainfailtxt)) t->setText(track::failText(mainfail));
  if (mainfail < 3) {
    reloadScene(scene());
    return;
  }
  // When a crash is already flagged, the fail has been counted but the sounds and the panel are
  // left out.
  if (BikeController::crash) return;
  BikeController::crashed = true;
  if (auto* bs = track::need(*this, sl::live(BikeSound), "BikeSound"))
    if (auto* p = bs->get<sl::SoundPlayer>()) p->setEnabled(false);
  // The players are null until start has made them.
  for (auto* p : {bonesCrackSC, hitSC, oohCrowdSC})
    if (p) p->play();
  show(failPanel, true, "failPanel");
  show(ControlButtons, false, "ControlButtons");
  show(timer, false, "timer");
  show(coinBar, true, "coinBar");
  show(starBar, false, "starBar");
  show(failchance, false, "failchance");
}

// Repeats every frame after the finish, so a star count that changes late still reaches the store.
void BodyTrigger::update() {
  if (!finish) return;
  // An empty key means there is nothing to unlock, and it must not be written to the store.
  std::string key = track::unlockKeyAfterFinish(MenuManager2::LevelNo);
  if (!key.empty()) store().setInt(key, 1);
  // The coin star asks for all three coins in this attempt at the level, not in the run.
  results::saveCoinTask(store());
  currentStars = stars;
  store().setInt(keys::TotalStars, currentStars);
}

void BodyTrigger::fixedUpdate() {
  if (auto* rb = object().get<sl::Rigidbody>()) rb->setVelocity({1, 1, 1});
}

void BodyTrigger::describe(sl::TypeBuilder<BodyTrigger>& t) {
  t.field("bonesCrackSound", &BodyTrigger::bonesCrackSound)
      .field("hitSound", &BodyTrigger::hitSound)
      .field("oohCrowdSound", &BodyTrigger::oohCrowdSound)
      .field("CoinSound", &BodyTrigger::CoinSound)
      .field("change", &BodyTrigger::change)
      .field("mainfailtxt", &BodyTrigger::mainfailtxt)
      .field("CoinSound1", &BodyTrigger::CoinSound1)
      .field("BikeSound", &BodyTrigger::BikeSound)
      .field("barrel1", &BodyTrigger::barrel1)
      .field("barrel2", &BodyTrigger::barrel2)
      .field("barrel3", &BodyTrigger::barrel3)
      .field("barrel4", &BodyTrigger::barrel4)
      .field("Bike", &BodyTrigger::Bike)
      .field("fire", &BodyTrigger::fire)
      .field("firework", &BodyTrigger::firework)
      .field("endcam", &BodyTrigger::endcam)
      .field("firework1", &BodyTrigger::firework1)
      .field("endcam1", &BodyTrigger::endcam1)
      .field("endcam3", &BodyTrigger::endcam3)
      .field("Maincam", &BodyTrigger::Maincam)
      .field("failPanel", &BodyTrigger::failPanel)
      .field("completePanel1", &BodyTrigger::completePanel1)
      .field("timer", &BodyTrigger::timer)
      .field("coinBar", &BodyTrigger::coinBar)
      .field("starBar", &BodyTrigger::starBar)
      .field("failchance", &BodyTrigger::failchance)
      .field("ControlButtons", &BodyTrigger::ControlButtons)
      .routine("completecall", &BodyTrigger::completecall)
      .routine("hurdlecollidecall", &BodyTrigger::hurdlecollidecall);
}

SL_REGISTER(BodyTrigger);
