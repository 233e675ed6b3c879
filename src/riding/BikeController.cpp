#include "riding/BikeController.hpp"

#include "platform/core/Fields.hpp"

void BikeController::describe(sl::TypeBuilder<BikeController>&) {}

SL_REGISTER(BikeController);
