#include "track/CheckPointController.hpp"

#include "platform/core/Fields.hpp"

void CheckPointController::describe(sl::TypeBuilder<CheckPointController>&) {}

SL_REGISTER(CheckPointController);
