// The layout walk: boxes, hit areas and the draw list, in hierarchy order.
#include <algorithm>

#include "platform/core/Engine.hpp"
#include "platform/ui/UiElement.hpp"
#include "platform/ui/UiFocusGroup.hpp"
#include "platform/ui/UiOverlay.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {

/// What a parent hands its children during the walk.
struct UiSystem::Node {
  UiBox raw;          // layout box before any scaling
  UiXf layout;        // raw -> canvas, what input hits
  UiXf drawXf;        // raw -> drawn: layout plus press feedback
  float alpha = 1.0f;
  float lighten = 0.0f;
  float darken = 0.0f;
  bool greyed = false;
  UiControl* control = nullptr;
  bool clipped = false;
  UiBox clip;         // canvas box children are clipped to, when clipped
};

void UiSystem::layout(bool drawing) {
  ++stamp_;
  hits_.clear();
  controls_.clear();
  auto hovered = hovered_.lock();
  hoveredNow_ = hovered.get();
  focus_.beginLayout();
  Node root;
  root.raw = {glm::vec2(0.0f), canvas_.size};
  UiDrawBuilder out(draw_);
  // Indexing, not iterators: nothing here should add roots, but a texture lookup is app code.
  for (size_t i = 0; i < scene_.roots().size(); ++i) visit(*scene_.roots()[i], root, drawing, drawing ? &out : nullptr);
  // The overlay (ads) goes over everything the scene draws, the focus ring too.
  UiOverlay* overlay = sceneOverlay(scene_);
  if (overlay && !drawing) overlay->layoutOver(canvas_, controls_, nullptr);
  if (drawing) {
    focus_.draw(out, scene_.hasEngine() ? scene_.engine().time().realTime() : 0.0, controls_);
    if (overlay) overlay->layoutOver(canvas_, controls_, &out);
    out.finish();
  }
  hoveredNow_ = nullptr;
}

void UiSystem::visit(Object& o, const Node& parent, bool drawing, UiDrawBuilder* out) {
  if (!o.activeInHierarchy()) return;  // hidden: neither drawn nor hit
  Node n = parent;
  UiElement* element = nullptr;
  UiControl* control = nullptr;
  bool parts = false, blocks = false;
  for (auto& c : o.components()) {
    auto* p = dynamic_cast<UiPart*>(c.get());
    if (!p) continue;
    parts = true;
    if (auto* g = dynamic_cast<UiFocusGroup*>(p)) {
      if (g->enabled()) focus_.noteGroup(*g);
      continue;
    }
    if (UiElement* e = p->asElement()) {
      if (!element && e->enabled()) element = e;
      continue;
    }
    if (UiControl* k = p->asControl(); k && !control) control = k;
    if (p->enabled() && p->blocksInput()) blocks = true;
  }
  if (!parts && o.children().empty()) return;

  if (element) {
    const UiElement& e = *element;
    if (e.stretch) {
      n.raw = parent.raw;
    } else {
      const glm::vec2 anchorAt = parent.raw.min + parent.raw.size * anchorFraction(e.anchor);
      n.raw = {anchorAt + e.position - e.pivot * e.size, e.size};
    }
    if (e.scale != 1.0f) {
      const glm::vec2 pivotAt = n.raw.min + e.pivot * n.raw.size;
      n.layout = n.layout.scaledAbout(pivotAt, e.scale);
      n.drawXf = n.drawXf.scaledAbout(pivotAt, e.scale);
    }
    n.alpha *= e.alpha;
    element->box_ = n.layout.apply(n.raw);
    element->shownAlpha_ = n.alpha;
  }

  const UiBox hitBox = n.clipped ? n.layout.apply(n.raw).intersect(n.clip) : n.layout.apply(n.raw);
  if (control) {
    if (control->enabled()) {
      n.control = control;
      control->hitBox_ = hitBox;
      control->layoutStamp_ = stamp_;
      controls_.push_back(control);
      const UiFeedback fb = control->feedback(control == hoveredNow_);
      if (fb.scale != 1.0f) n.drawXf = n.drawXf.scaledAbout(n.raw.center(), fb.scale);
      n.lighten = std::max(n.lighten, fb.lighten);
      n.darken = std::max(n.darken, fb.darken);
    } else {
      n.control = nullptr;  // a disabled control swallows presses on it and under it
      n.greyed = true;
    }
    blocks = true;
  }
  if (blocks) hits_.push_back({hitBox, n.control});

  if (drawing && parts && n.alpha > 0.0f) {
    UiDrawArgs args;
    args.box = n.drawXf.apply(n.raw);
    args.scale = n.drawXf.k;
    args.alpha = n.alpha;
    args.lighten = n.lighten;
    args.darken = n.darken;
    args.greyed = n.greyed;
    args.system = this;
    for (auto& c : o.components())
      if (auto* p = dynamic_cast<UiPart*>(c.get()); p && p->enabled()) p->draw(args, *out);
  }

  const bool clips = element && element->clip;
  if (clips) {
    const UiBox box = n.layout.apply(n.raw);
    n.clip = n.clipped ? n.clip.intersect(box) : box;
    n.clipped = true;
    if (drawing) {
      auto& begin = out->next<gfx::UiClipBegin>();
      const UiBox drawn = n.drawXf.apply(n.raw);
      begin.pos = drawn.min;
      begin.size = drawn.size;
    }
  }
  for (size_t i = 0; i < o.children().size(); ++i) visit(*o.children()[i], n, drawing, out);
  if (clips && drawing) out->next<gfx::UiClipEnd>();
}

}  // namespace sl
