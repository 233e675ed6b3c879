#include "results/failcompletepanel.hpp"

#include "platform/core/Fields.hpp"

void failcompletepanel::describe(sl::TypeBuilder<failcompletepanel>&) {}

SL_REGISTER(failcompletepanel);
