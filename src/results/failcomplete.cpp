#include "results/failcomplete.hpp"

#include "platform/core/Fields.hpp"

void failcomplete::describe(sl::TypeBuilder<failcomplete>&) {}

SL_REGISTER(failcomplete);
