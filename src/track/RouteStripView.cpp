/*
 * Fits a line and an orthographic camera to the stretch between the level's start and finish
 * objects. This happens once, in start(), so later moves of either object are not followed.
 */
#include "track/RouteStripView.hpp"

#include <algorithm>

#include "platform/core/Fields.hpp"
#include "platform/render/CameraView.hpp"
#include "track/TractorPoint.hpp"
#include "track/TrackRules.hpp"

void RouteStripView::start() {
  sl::Object* s = scene().find("Start");
  sl::Object* f = scene().find("finishpoint");
  const float x0 = s ? s->position().x : 0.0f;
  // The route is at least 10 long, which keeps the line's scale and the camera's size above zero
  // when the finish is at or behind the start.
  const float x1 = f ? std::max(f->position().x, x0 + 10) : x0 + 300;
  if (!f) track::sceneWarn(*this, "no active \"finishpoint\": the strip shows 300 m");
  const float mid = (x0 + x1) / 2;
  if (auto* l = sl::live(line)) {
    l->setPosition({mid, TractorPoint::kHeight, 0});
    glm::vec3 sc = l->localScale();
    l->setLocalScale({x1 - x0, sc.y, sc.z});
  }
  if (auto* c = sl::live(cam)) {
    // The strip's shape in the 1280x720 reference; the camera shows half its height above and below.
    const float aspect = (c->viewport.z * 1280.0f) / std::max(1.0f, c->viewport.w * 720.0f);
    c->object().setPosition({mid, TractorPoint::kHeight, 20});
    // Half the height that makes the width fit: a 300 m route with margin 12 is 324 wide, and at
    // aspect 9 gives 324 / 9 / 2 = 18.
    c->orthographicSize = ((x1 - x0) + 2 * margin) / aspect / 2;
  } else {
    track::sceneWarn(*this, "cam is not set");
  }
}

void RouteStripView::describe(sl::TypeBuilder<RouteStripView>& t) {
  t.field("cam", &RouteStripView::cam).field("line", &RouteStripView::line).field("margin", &RouteStripView::margin);
}

SL_REGISTER(RouteStripView);
