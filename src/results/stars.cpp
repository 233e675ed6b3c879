#include "results/stars.hpp"

#include "platform/core/Fields.hpp"

void stars::describe(sl::TypeBuilder<stars>&) {}

SL_REGISTER(stars);
