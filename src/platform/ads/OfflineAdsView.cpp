// How the offline network's house ads look: banners in their places, and the full-screen
// ad with its countdown and close or skip button. Canvas coordinates, y down.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ads/OfflineAds.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/Palette.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiDraw.hpp"

namespace sl {
namespace {

namespace pal = gfx::palette;
using gfx::Icon;

/// One house ad: the game's own modes, bikes and rewards.
struct Creative {
  const char* title;
  const char* line;
  const char* cta;
  Icon icon;
  // `top` and `bottom` are the two ends of the background gradient; `iconColor` and `iconDetail`
  // go to the icon's main and detail colours.
  glm::vec4 top, bottom, iconColor, iconDetail;
};

// Both banners and full-screen ads index this table through creativeFor(), so a new row joins the
// rotation without other changes. The strings are literals that live as long as the program, which
// the cache in fit() depends on.
const Creative kCreatives[] = {
    {"MODE 2 IS OPEN", "15 sunset levels to ride", "PLAY", Icon::Star, pal::SunsetTop, pal::SunsetHorizon, pal::Accent,
     pal::AccentDark},
    {"FOUR BIKES", "Faster bikes in the garage", "GARAGE", Icon::Gear, pal::ButtonSecondary, pal::ButtonSecondaryLow,
     pal::Text, glm::vec4(0.0f)},
    {"FREE COINS", "250 coins for every video", "COINS", Icon::Coin, pal::AccentDark, pal::DirtDark, pal::Accent,
     pal::AccentDark},
    {"FLIP FOR STARS", "Back flips win the second star", "RIDE", Icon::Restart, pal::ButtonPrimary,
     pal::ButtonPrimaryLow, pal::Text, glm::vec4(0.0f)},
};
constexpr int kCreativeCount = int(sizeof kCreatives / sizeof kCreatives[0]);

/// The largest size up to `want` at which the text fits `width` (remembered, so a steady
/// screen measures nothing).
float fit(const char* text, gfx::FontStyle style, float want, float width) {
  // The text is keyed by its address, not its characters. That works for the table's literals; a
  // buffer rewritten with other words would get the size remembered for its old content.
  struct Fitted { const char* text; gfx::FontStyle style; float want, width, size; };
  static thread_local std::vector<Fitted> cache;
  for (auto& f : cache)
    if (f.text == text && f.style == style && f.want == want && f.width == width) return f.size;
  // The text is measured once at the wanted size and then scaled in proportion: wanted 32 and
  // measured 400 wide for a room of 200 gives 32 * 200 / 400 = 16. The floor of 8 also catches a
  // room that is zero or negative, so very tight text may still stick out. A measured width of
  // zero keeps the wanted size and avoids the division.
  const float w = gfx::Font::get(style).measure(text, want).x;
  const float size = w <= width || w <= 0 ? want : std::max(8.0f, want * width / w);
  // Every new width adds an entry, for instance while a window is being resized. Emptying the
  // cache at 256 bounds both its memory and the linear search above, at the cost of measuring
  // again.
  if (cache.size() >= 256) cache.clear();
  cache.push_back({text, style, want, width, size});
  return size;
}

void rect(UiDrawBuilder& out, UiBox b, glm::vec4 top, glm::vec4 bottom, float radius, bool shadow = false) {
  auto& r = out.next<gfx::UiRect>();
  r.pos = b.min;
  r.size = b.size;
  r.color = top;
  // Passing the same colour twice gives a flat fill.
  r.gradient = top != bottom;
  r.colorBottom = bottom;
  r.radius = radius;
  if (shadow) r.shadow = {pal::Shadow, {0.0f, 4.0f}, 12.0f};
}

// `at` is the anchor that `align` refers to: the left edge, the centre or the right edge of the
// text. With the default vertical alignment its y is the middle of the line, so callers pass row
// centres.
void text(UiDrawBuilder& out, const char* s, glm::vec2 at, float size, gfx::FontStyle style, gfx::TextAlign align,
          glm::vec4 color, gfx::VAlign valign = gfx::VAlign::Middle, float wrap = 0.0f) {
  auto& t = out.next<gfx::UiText>();
  t.text.assign(s);
  t.pos = at;
  t.size = size;
  t.style = style;
  t.align = align;
  t.valign = valign;
  t.color = color;
  t.wrapWidth = wrap;
}

void icon(UiDrawBuilder& out, Icon i, glm::vec2 centre, float size, glm::vec4 color, glm::vec4 detail,
          float rotation = 0.0f) {
  auto& e = out.next<gfx::UiIcon>();
  e.icon = i;
  e.pos = centre;
  e.size = size;
  e.color = color;
  e.detailColor = detail;
  e.rotationDeg = rotation;
  e.shadow = {pal::Shadow, {0.0f, 3.0f}, 8.0f};
}

// The badge is 1.6 times as wide as it is high, and the label's anchor at (0.8h, 0.5h) is its
// middle. Callers that place something beside it must allow for that width.
void adBadge(UiDrawBuilder& out, glm::vec2 topLeft, float h) {
  rect(out, {topLeft, {h * 1.6f, h}}, pal::Accent, pal::Accent, h * 0.3f);
  text(out, "Ad", topLeft + glm::vec2(h * 0.8f, h * 0.5f), h * 0.7f, gfx::FontStyle::Bold, gfx::TextAlign::Center,
       pal::TextDark);
}

/// A banner's look in its box: a strip for short banners, a card for the large ones.
void drawBanner(UiDrawBuilder& out, const Creative& c, UiBox b) {
  const float w = b.size.x, h = b.size.y;
  // A banner across the whole width sits square on the screen's edge.
  rect(out, b, c.top, c.bottom, w >= 1000.0f ? 0.0f : std::min(12.0f, h * 0.25f), true);
  // Smart banners are 50 or 90 high and so take the strip form; a fixed size of 120 or more gets
  // the card below.
  if (h < 120.0f) {
    const float pad = h * 0.12f, iconSize = h - 2 * pad;
    icon(out, c.icon, b.min + glm::vec2(pad + iconSize * 0.5f, h * 0.5f), iconSize * 0.86f, c.iconColor, c.iconDetail);
    // A smart banner can be narrowed down to 320, where a call-to-action pill would leave the text
    // too little space, so strips under 560 go without it.
    const bool cta = w >= 560.0f;
    const float textLeft = b.min.x + 2 * pad + iconSize;
    const float ctaW = cta ? std::min(150.0f, w * 0.2f) : 0.0f;
    // Room for text is what remains after the icon, the pill with its gap, and half a height kept
    // at the right for the badge. At 1280 by 90 from x = 0: pad 10.8, icon 68.4, text from 90,
    // pill 150, so 1280 - 90 - 10.8 - 160.8 - 45 = 973.4.
    const float room = b.max().x - textLeft - pad - (cta ? ctaW + pad : 0.0f) - h * 0.5f;
    text(out, c.title, {textLeft, b.min.y + h * 0.34f}, fit(c.title, gfx::FontStyle::Bold, h * 0.36f, room),
         gfx::FontStyle::Bold, gfx::TextAlign::Left, pal::Text);
    text(out, c.line, {textLeft, b.min.y + h * 0.72f}, fit(c.line, gfx::FontStyle::Regular, h * 0.27f, room),
         gfx::FontStyle::Regular, gfx::TextAlign::Left, glm::vec4(1.0f, 1.0f, 1.0f, 0.88f));
    if (cta) {
      // The pill's position repeats the terms used for `room`, which leaves exactly one pad
      // between text and pill. Change the two together.
      const UiBox pill{{b.max().x - pad - ctaW - h * 0.5f, b.min.y + h * 0.2f}, {ctaW, h * 0.6f}};
      rect(out, pill, pal::ButtonNeutral, pal::ButtonNeutralLow, h * 0.3f);
      text(out, c.cta, pill.center(), h * 0.3f, gfx::FontStyle::Bold, gfx::TextAlign::Center, pal::TextDark);
    }
    // The badge stays within the half height reserved above: at h = 90 it starts 43.2 from the
    // right edge and is 40.3 wide.
    adBadge(out, {b.max().x - h * 0.42f - pad * 0.5f, b.min.y + pad * 0.5f}, h * 0.28f);
    return;
  }
  // The card is designed for 280 by 250, and the smaller ratio is taken so that it fits both ways:
  // 300 by 250 gives min(1.07, 1) = 1. Rows are placed by fractions of the height, while icon,
  // text and pill sizes follow this scale.
  const float s = std::min(w / 280.0f, h / 250.0f);
  icon(out, c.icon, {b.center().x, b.min.y + h * 0.3f}, 90.0f * s, c.iconColor, c.iconDetail);
  text(out, c.title, {b.center().x, b.min.y + h * 0.56f}, fit(c.title, gfx::FontStyle::Bold, 26.0f * s, w - 24),
       gfx::FontStyle::Bold, gfx::TextAlign::Center, pal::Text);
  text(out, c.line, {b.center().x, b.min.y + h * 0.69f}, fit(c.line, gfx::FontStyle::Regular, 16.0f * s, w - 24),
       gfx::FontStyle::Regular, gfx::TextAlign::Center, glm::vec4(1.0f, 1.0f, 1.0f, 0.88f));
  const UiBox pill{{b.center().x - 70.0f * s, b.max().y - 58.0f * s}, {140.0f * s, 42.0f * s}};
  rect(out, pill, pal::ButtonNeutral, pal::ButtonNeutralLow, 21.0f * s);
  text(out, c.cta, pill.center(), 20.0f * s, gfx::FontStyle::Bold, gfx::TextAlign::Center, pal::TextDark);
  adBadge(out, b.min + glm::vec2(10.0f), 20.0f * s);
}

/// Boxes of every control on screen (the riding buttons, a menu's buttons and sliders): a
/// banner never covers one, so it never takes a press meant for the game.
void shownControls(const std::vector<UiControl*>& controls, std::vector<UiBox>& out) {
  // Clearing keeps the vector's capacity, so the caller's buffer is reused from layout to layout.
  // The hit box is what counts here, since the aim is to leave presses alone.
  out.clear();
  for (UiControl* c : controls)
    if (c && c->isActiveAndEnabled() && c->hitBox().size.x > 0 && c->hitBox().size.y > 0) out.push_back(c->hitBox());
}

// The boxes overlap when their spans meet on both axes after widening by `margin`. The comparisons
// are strict, so a gap of exactly the margin is allowed: an edge at 100 and the next at 108 with
// margin 8 do not overlap.
bool overlaps(const UiBox& a, const UiBox& b, float margin) {
  return a.min.x < b.max().x + margin && b.min.x < a.max().x + margin && a.min.y < b.max().y + margin &&
         b.min.y < a.max().y + margin;
}

/// Where a fixed-size banner sits on the canvas.
UiBox placed(AdPlace place, glm::vec2 size, glm::vec2 canvas) {
  // These are top-left corners: 300 by 250 at the bottom right of a 1280 by 720 canvas starts at
  // (980, 470). A banner larger than the canvas gets negative offsets and hangs over the edge.
  const float l = 0, r = canvas.x - size.x, cx = (canvas.x - size.x) * 0.5f;
  const float t = 0, bt = canvas.y - size.y, cy = (canvas.y - size.y) * 0.5f;
  switch (place) {
    case AdPlace::Top: return {{cx, t}, size};
    case AdPlace::Bottom: return {{cx, bt}, size};
    case AdPlace::TopLeft: return {{l, t}, size};
    case AdPlace::TopRight: return {{r, t}, size};
    case AdPlace::BottomLeft: return {{l, bt}, size};
    case AdPlace::BottomRight: return {{r, bt}, size};
    case AdPlace::Center: return {{cx, cy}, size};
  }
  // A value outside the enumerators falls back to the bottom centre.
  return {{cx, bt}, size};
}

constexpr float kClear = 8.0f;  // gap kept between a banner and a control

}  // namespace

// In C++ the remainder keeps the sign of the dividend, so the count is added and the remainder
// taken again: -1 gives 3 and 5 gives 1 with four creatives. The result is therefore a valid index
// for any seed.
int OfflineAds::creativeFor(int seed) const { return ((seed % kCreativeCount) + kCreativeCount) % kCreativeCount; }

// Both steps run even when `out` is null: besides drawing, they refresh the banner boxes and
// `skipBox_`, which pointerDown() and pointerUp() test against.
void OfflineAds::layoutOver(const gfx::UiCanvas& canvas, const std::vector<UiControl*>& controls, UiDrawBuilder* out) {
  layoutBanners(canvas, controls, out);
  layoutFullScreen(canvas, out);
}

void OfflineAds::layoutBanners(const gfx::UiCanvas& canvas, const std::vector<UiControl*>& controls,
                               UiDrawBuilder* out) {
  // Kept between calls so that a layout need not allocate once the buffer has grown.
  static thread_local std::vector<UiBox> keepClear;
  shownControls(controls, keepClear);
  const glm::vec2 cs = canvas.size;
  // House banners take turns every 20 s.
  const int turn = int(clock_ / 20.0);
  // The index is part of the creative's choice, so neighbouring banners differ: at 45 s `turn` is
  // 2, and banners 0, 1 and 2 show creatives 2, 3 and 0.
  for (size_t i = 0; i < banners_.size(); ++i) {
    Banner& b = banners_[i];
    // Cleared before any `continue`, so a banner skipped in this layout has no box left over that
    // would still take presses or count as drawn.
    b.drawn = {};
    if (!b.shown || b.state != Load::Loaded || modal()) continue;
    UiBox box;
    if (b.size.kind == AdSize::Kind::Smart) {
      // Full width at the bottom (the network's height for a landscape phone), narrowed to the
      // free span between the controls that reach into its strip.
      const float h = cs.y > 900.0f ? 90.0f : 50.0f;
      // A smart banner uses just the top or bottom part of its place; left and right are ignored,
      // and Center goes to the bottom.
      const float top = b.place == AdPlace::Top || b.place == AdPlace::TopLeft || b.place == AdPlace::TopRight
                            ? 0.0f
                            : cs.y - h;
      float left = 0, right = cs.x;
      for (const UiBox& k : keepClear) {
        // Controls that stay clear of the strip by the gap do not narrow it. With a strip from 670
        // to 720, one ending at 662 or higher up is ignored.
        if (k.min.y >= top + h + kClear || k.max().y <= top - kClear) continue;
        // The half holding a control's centre decides which end moves in. On a 1280 canvas,
        // controls spanning 20 to 160 and 1100 to 1260 leave 168 to 1092, a banner 924 wide.
        if (k.center().x < cs.x * 0.5f) left = std::max(left, k.max().x + kClear);
        else right = std::min(right, k.min.x - kClear);
      }
      if (right - left < 320.0f) continue;
      box = {{left, top}, {right - left, h}};
    } else {
      // A fixed size is neither moved nor shrunk; one control within the gap is enough to drop the
      // banner for this layout.
      box = placed(b.place, glm::vec2(float(b.size.width), float(b.size.height)), cs);
      if (std::any_of(keepClear.begin(), keepClear.end(), [&](const UiBox& k) { return overlaps(box, k, kClear); }))
        continue;
    }
    // Stored before the check of `out`, so a layout without drawing still gives the banner its
    // press area.
    b.drawn = box;
    if (out) drawBanner(*out, kCreatives[creativeFor(int(i) + turn)], box);
  }
}

void OfflineAds::layoutFullScreen(const gfx::UiCanvas& canvas, UiDrawBuilder* out) {
  // Reset on every layout, so the button has no press area until the ad may be closed, nor after
  // it has gone.
  skipBox_ = {};
  if (!modal()) return;
  const glm::vec2 cs = canvas.size;
  const float m = gfx::metrics::Margin;
  const bool rewarded = showing_.kind == FullScreen::Rewarded;
  const float skipW = rewarded ? 300.0f : 200.0f, skipH = gfx::metrics::MinTouch;
  const UiBox clock{{cs.x - m - skipH, m}, {skipH, skipH}};
  // The button sits to the left of the round countdown. Its place is worked out even before it is
  // up, because the waiting text is aligned to the same box.
  const UiBox button{{clock.min.x - gfx::metrics::Gap - skipW, m}, {skipW, skipH}};
  if (skippable()) skipBox_ = button;
  if (!out) return;

  const Creative& c = kCreatives[showing_.creative];
  const double t = showing_.elapsed;
  rect(*out, {{0, 0}, cs}, glm::vec4(0.04f, 0.06f, 0.11f, 1.0f), glm::vec4(0.07f, 0.1f, 0.18f, 1.0f), 0.0f);

  // The ad itself: a card with the house ad, its icon moving as a video would.
  const glm::vec2 cardSize{std::min(cs.x - 2 * m, 940.0f), std::min(cs.y - 2 * m - 2 * skipH, 440.0f)};
  // Moving the card down by half of `skipH` makes room for the top row. When the canvas height
  // limits the card, its top is at m + 1.5 * skipH, half a `skipH` below that row.
  const UiBox card{cs * 0.5f - cardSize * 0.5f + glm::vec2(0.0f, skipH * 0.5f), cardSize};
  rect(*out, card, c.top, c.bottom, gfx::metrics::PanelRadius, true);
  const bool video = showing_.kind != FullScreen::Interstitial;
  // Rewarded ads count as videos here. The icon bobs 14 units either way about every 2.1 s, and an
  // interstitial's stays still.
  const float bob = video ? float(std::sin(t * 3.0)) * 14.0f : 0.0f;
  // At 240 degrees a second a turn takes 1.5 s; fmod keeps the angle below 360 before it is
  // narrowed to float.
  const float spin = video && c.icon == Icon::Restart ? float(std::fmod(t * 240.0, 360.0)) : 0.0f;
  const glm::vec2 iconAt{card.min.x + card.size.y * 0.5f, card.center().y + bob};
  icon(*out, c.icon, iconAt, card.size.y * 0.5f, c.iconColor, c.iconDetail, spin);
  // The icon has a square as wide as the card is high, so the text starts just after it.
  const float textLeft = card.min.x + card.size.y;
  const float room = card.max().x - textLeft - m;
  text(*out, c.title, {textLeft, card.min.y + card.size.y * 0.32f},
       fit(c.title, gfx::FontStyle::Bold, gfx::typescale::Title, room), gfx::FontStyle::Bold, gfx::TextAlign::Left,
       pal::Text);
  text(*out, c.line, {textLeft, card.min.y + card.size.y * 0.5f},
       fit(c.line, gfx::FontStyle::Regular, gfx::typescale::Body * 1.25f, room), gfx::FontStyle::Regular,
       gfx::TextAlign::Left, glm::vec4(1.0f, 1.0f, 1.0f, 0.9f));
  const UiBox cta{{textLeft, card.min.y + card.size.y * 0.64f}, {220.0f, 76.0f}};
  rect(*out, cta, pal::ButtonNeutral, pal::ButtonNeutralLow, gfx::metrics::ButtonRadius);
  text(*out, c.cta, cta.center(), gfx::typescale::Button, gfx::FontStyle::Bold, gfx::TextAlign::Center, pal::TextDark);
  if (video) {
    // The video's progress along the bottom of the card.
    const UiBox track{{card.min.x + m, card.max().y - 26.0f}, {card.size.x - 2 * m, 10.0f}};
    rect(*out, track, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f), glm::vec4(1.0f, 1.0f, 1.0f, 0.25f), 5.0f);
    // The lower bound on the length avoids dividing by zero for a video of no length, and the
    // clamp keeps the bar inside its track. At 6 s of 15 the bar is 0.4 full.
    const float done = float(std::clamp(t / std::max(showing_.length, 1e-6), 0.0, 1.0));
    rect(*out, {track.min, {track.size.x * done, track.size.y}}, pal::Accent, pal::Accent, 5.0f);
  }

  // Top left: what this is.
  adBadge(*out, {m, m + skipH * 0.5f - 18.0f}, 36.0f);
  const char* what = showing_.kind == FullScreen::Interstitial ? "Advertisement"
                     : rewarded                                 ? "Watch to the end to earn your reward"
                                                                : "Video ad";
  // The badge before it is 36 high and 57.6 wide, so an offset of 72 leaves a gap of 14.4.
  text(*out, what, {m + 72.0f, m + skipH * 0.5f}, gfx::typescale::Body, gfx::FontStyle::Bold, gfx::TextAlign::Left,
       rewarded ? pal::Accent : pal::TextMuted);

  // Top right: the countdown, and the close or skip button once it is up.
  char secs[16];
  // countdown() rounds up, so 4.2 s left reads 5.
  std::snprintf(secs, sizeof secs, "%d", countdown());
  rect(*out, clock, pal::PanelRaised, pal::PanelRaised, skipH * 0.5f);
  {
    // A ring of the time left.
    auto& ring = out->next<gfx::UiRect>();
    ring.pos = clock.min + glm::vec2(4.0f);
    ring.size = clock.size - glm::vec2(8.0f);
    // The fill is transparent so that the panel underneath shows through and just the border is
    // seen.
    ring.color = glm::vec4(0.0f);
    ring.radius = skipH * 0.5f;
    ring.borderWidth = 5.0f;
    ring.borderColor = pal::Accent;
  }
  text(*out, secs, clock.center(), gfx::typescale::Hud, gfx::FontStyle::Bold, gfx::TextAlign::Center, pal::Text);
  const char* label = showing_.kind == FullScreen::Interstitial ? "Close" : rewarded ? "Skip, no reward" : "Skip";
  if (skippable()) {
    // A finger counts as holding from a press inside the button until its release, even if it
    // slides off; pointerUp() then skips only if the release is inside too.
    const bool held = !fingersOnSkip_.empty();
    const glm::vec4 top = held ? gfx::darker(pal::ButtonNeutral, 0.2f) : pal::ButtonNeutral;
    const glm::vec4 low = held ? gfx::darker(pal::ButtonNeutralLow, 0.2f) : pal::ButtonNeutralLow;
    rect(*out, button, top, low, gfx::metrics::ButtonRadius, true);
    const Icon mark = showing_.kind == FullScreen::Interstitial ? Icon::Close : Icon::ArrowRight;
    icon(*out, mark, {button.max().x - 40.0f, button.center().y}, 36.0f, pal::TextDark, glm::vec4(0.0f));
    // The label is centred 22 to the left of the button's middle, which leaves space for the mark
    // at the right end.
    text(*out, label, {button.center().x - 22.0f, button.center().y}, gfx::typescale::Body, gfx::FontStyle::Bold,
         gfx::TextAlign::Center, pal::TextDark);
  } else {
    char wait[48];
    // Rounded up like the countdown: with the button due at 5 s and 2.7 s gone it reads "in 3".
    // Subtracting 1e-9 stops a rounding error just above a whole number from showing one second
    // too many.
    std::snprintf(wait, sizeof wait, "%s in %d", showing_.kind == FullScreen::Interstitial ? "Close" : "Skip",
                  int(std::ceil(showing_.skipAfter - t - 1e-9)));
    text(*out, wait, {button.max().x - 12.0f, button.center().y}, gfx::typescale::Body, gfx::FontStyle::Regular,
         gfx::TextAlign::Right, pal::TextMuted);
  }
}

}  // namespace sl
