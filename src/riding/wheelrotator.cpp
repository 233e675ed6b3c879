/*
 * Turns its object by one time-based step about each chosen local axis, in the order x, y, z, so
 * several axes compound.
 */
#include "riding/wheelrotator.hpp"

#include "platform/core/Fields.hpp"

void wheelrotator::update() {
  float step = speed * time().deltaTime();
  if (x) object().rotateLocal({1, 0, 0}, step);
  if (y) object().rotateLocal({0, 1, 0}, step);
  if (z) object().rotateLocal({0, 0, 1}, step);
}

void wheelrotator::describe(sl::TypeBuilder<wheelrotator>& t) {
  t.field("speed", &wheelrotator::speed).field("x", &wheelrotator::x).field("y", &wheelrotator::y).field("z", &wheelrotator::z);
}

SL_REGISTER(wheelrotator);
