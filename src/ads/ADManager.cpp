#include "ads/ADManager.hpp"

#include "platform/core/Fields.hpp"

void ADManager::describe(sl::TypeBuilder<ADManager>&) {}

SL_REGISTER(ADManager);
