/*
 * Registers the steadily turning behaviour and its one field, speed.
 */
#include "riding/camerarotator.hpp"

#include "platform/core/Fields.hpp"

void camerarotator::describe(sl::TypeBuilder<camerarotator>& t) { t.field("speed", &camerarotator::speed); }

SL_REGISTER(camerarotator);
