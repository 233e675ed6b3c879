#include "track/timer.hpp"

#include "platform/core/Fields.hpp"

void timer::describe(sl::TypeBuilder<timer>&) {}

SL_REGISTER(timer);
