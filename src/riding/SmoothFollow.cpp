#include "riding/SmoothFollow.hpp"

#include "menus/bikestore.hpp"
#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"

void SmoothFollow::start() {
  int i = bikestore::bikeIndex;
  if (i >= 0 && i < int(BikeCameras.size())) target = BikeCameras[size_t(i)];
}

void SmoothFollow::lateUpdate() {
  sl::Object* t = sl::live(target);
  if (!t) return;
  float dt = time().deltaTime();
  glm::vec3 tp = t->position();
  float wantedYaw = keepHeading_ ? heldYaw_ : t->eulerAngles().y;
  float wantedHeight = tp.y + height;
  sl::Object& cam = object();
  float yaw = sl::lerpAngle(cam.eulerAngles().y, wantedYaw, rotationDamping * dt);
  float h = sl::lerpClamped(cam.position().y, wantedHeight, heightDamping * dt);
  // The distance behind is exact every frame; only heading and height ease.
  glm::vec3 back = sl::angleAxis(yaw, {0, 1, 0}) * glm::vec3(0, 0, 1);
  glm::vec3 p = tp - back * distance;
  p.y = h;
  cam.setPosition(p);
  cam.lookAt(tp, {0, 1, 0});
}

void SmoothFollow::handTo(sl::Object& o) {
  target = o.weak_from_this();
  keepHeading_ = true;
  heldYaw_ = object().eulerAngles().y;
}

void SmoothFollow::describe(sl::TypeBuilder<SmoothFollow>& t) {
  t.field("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping)
      .field("BikeCameras", &SmoothFollow::BikeCameras);
}

SL_REGISTER(SmoothFollow);
