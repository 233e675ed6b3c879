/*
 * Registers the placement fields under their scene names; box_ and shownAlpha_ stay out, since
 * they hold results of the latest layout.
 */
#include "platform/ui/UiElement.hpp"

namespace sl {

void UiElement::describe(TypeBuilder<UiElement>& t) {
  t.field("anchor", &UiElement::anchor)
      .field("position", &UiElement::position)
      .field("size", &UiElement::size)
      .field("pivot", &UiElement::pivot)
      .field("alpha", &UiElement::alpha)
      .field("scale", &UiElement::scale)
      .field("stretch", &UiElement::stretch)
      .field("clip", &UiElement::clip);
}

}  // namespace sl
