#include "track/BodyTrigger.hpp"

#include "platform/core/Fields.hpp"

void BodyTrigger::describe(sl::TypeBuilder<BodyTrigger>&) {}

SL_REGISTER(BodyTrigger);
