/*
 * Binds the scene-file keys back, first and priority to the group's fields.
 */
#include "platform/ui/UiFocusGroup.hpp"

namespace sl {

void UiFocusGroup::describe(TypeBuilder<UiFocusGroup>& t) {
  t.field("back", &UiFocusGroup::back).field("first", &UiFocusGroup::first).field("priority", &UiFocusGroup::priority);
}

}  // namespace sl
