/*
 * Copies the shown state of one list of stars onto a second, pair by pair.
 */
#include "results/StarMirror.hpp"

#include "platform/core/Fields.hpp"
#include "results/ResultUi.hpp"

void StarMirror::onEnable() {
  if (from.size() != to.size()) results::sceneError(*this, "from and to differ in length; the extra stars are left alone");
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    auto* src = sl::live(from[i]);
    if (!src) { results::sceneError(*this, "from[" + std::to_string(i) + "] is not set"); continue; }
    // activeSelf is the star's own flag, so a lit star still counts after its page has been
    // hidden.
    results::setShown(*this, to[i], src->activeSelf(), "to");
  }
}

void StarMirror::describe(sl::TypeBuilder<StarMirror>& t) {
  t.field("from", &StarMirror::from).field("to", &StarMirror::to);
}

SL_REGISTER(StarMirror);
