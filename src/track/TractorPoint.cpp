/*
 * Looks up the finish, the coin groups and the bike by name once in start(), sets each fixed
 * marker at its target's x, then copies the bike's x onto this object in every update(). Only x is
 * carried over, so the strip is a flat projection of the track. As this object moves along the
 * strip, its trigger removes the coin markers it meets.
 */
#include "track/TractorPoint.hpp"

#include "platform/core/Fields.hpp"
#include "platform/physics/Colliders.hpp"
#include "track/TrackRules.hpp"

sl::ObjectRef TractorPoint::findNamed(const char* name) {
  sl::Object* o = scene().find(name);
  if (!o) track::sceneWarn(*this, std::string("no active object named \"") + name + "\" for the route strip");
  return o ? o->weak_from_this() : sl::ObjectRef{};
}

// The marker is tested first because hiding it needs a live one. A missing target gives no warning
// here, since findNamed has already given one.
void TractorPoint::place(const sl::ObjectRef& marker, const sl::ObjectRef& obj, const char* what) {
  sl::Object* m = sl::live(marker);
  sl::Object* o = sl::live(obj);
  if (!m) { track::sceneWarn(*this, std::string(what) + " is not set"); return; }
  if (!o) { m->setActive(false); return; }  // nothing to mark: hide the marker rather than leave it at 0
  m->setPosition({o->position().x, kHeight, 0.0f});
}

void TractorPoint::start() {
  finishpointobj = findNamed("finishpoint");
  checkcoinsAobj = findNamed("CheckcoinsA");
  checkcoinsBobj = findNamed("CheckcoinsB");
  checkcoinsCobj = findNamed("CheckcoinsC");
  bike = findNamed("body");
  place(finishpointmap, finishpointobj, "finishpointmap");
  place(checkcoinsAmap, checkcoinsAobj, "checkcoinsAmap");
  place(checkcoinsBmap, checkcoinsBobj, "checkcoinsBmap");
  place(checkcoinsCmap, checkcoinsCobj, "checkcoinsCmap");
}

void TractorPoint::update() {
  // The reference is resolved anew each frame, so once the bike object is gone the marker keeps
  // its last place.
  if (sl::Object* b = sl::live(bike)) object().setPosition({b->position().x, kHeight, 0.0f});
}

void TractorPoint::onTriggerEnter(sl::Collider& other) {
  if (other.object().compareTag("Coin")) scene().destroy(other.object());
}

void TractorPoint::describe(sl::TypeBuilder<TractorPoint>& t) {
  t.field("finishpointmap", &TractorPoint::finishpointmap)
      .field("checkcoinsAmap", &TractorPoint::checkcoinsAmap)
      .field("checkcoinsBmap", &TractorPoint::checkcoinsBmap)
      .field("checkcoinsCmap", &TractorPoint::checkcoinsCmap);
}

SL_REGISTER(TractorPoint);
