/*
 * Turns its object about three local axes in sequence, scaled by frame time so the rates ignore
 * the frame rate.
 */
#include "riding/RotateFlareHolder.hpp"

#include "platform/core/Fields.hpp"

void RotateFlareHolder::update() {
  float dt = time().deltaTime();
  object().rotateLocal({0, 1, 0}, -60.f * dt);
  object().rotateLocal({1, 0, 0}, -30.f * dt);
  object().rotateLocal({0, 0, 1}, -12.f * dt);
}

void RotateFlareHolder::describe(sl::TypeBuilder<RotateFlareHolder>&) {}

SL_REGISTER(RotateFlareHolder);
