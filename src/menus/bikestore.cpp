#include "menus/bikestore.hpp"

#include "platform/core/Fields.hpp"

void bikestore::describe(sl::TypeBuilder<bikestore>&) {}

SL_REGISTER(bikestore);
