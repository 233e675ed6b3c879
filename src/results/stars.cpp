#include "results/stars.hpp"

#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "results/ResultUi.hpp"
#include "state/SavedKeys.hpp"

namespace {
// Active objects of a hierarchy, its root included; a hidden object hides its children.
int32_t activeInTree(const sl::Object& o) {
  if (!o.activeInHierarchy()) return 0;
  int32_t n = 1;
  for (auto* c : o.children()) n += activeInTree(*c);
  return n;
}
}  // namespace

void stars::start() {
  updatedstars = activeInTree(object()) - 1;
  store().setInt(keys::TotalS, updatedstars);
  results::setText(*this, Stars, std::to_string(store().getInt(keys::TotalS, 0)), "Stars");
}

void stars::describe(sl::TypeBuilder<stars>& t) { t.field("Stars", &stars::Stars); }

SL_REGISTER(stars);
