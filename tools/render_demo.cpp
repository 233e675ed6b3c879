// Render showcase: a side-on track with ramps, a bike and rider built from primitives,
// particles and a HUD with a results panel, drawn with the game's palette.
//
//   render_demo [--screenshot FILE] [--sunset] [--size WxH] [--frames N]
//   render_demo --bench [--objects N] [--frames N]   (prints "name value unit" lines, vsync off)
//   switches: --msaa N (docs/render-demo.png uses 4), --shadow-map N, --hard-shadows,
//             --pipelined-shadows, --no-shadows, --no-sky, --no-ui, --no-panel, --no-particles
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "platform/core/Log.hpp"
#include "platform/render/GLRenderer.hpp"
#include "platform/render/Meshes.hpp"
#include "platform/render/Palette.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Window.hpp"

using namespace sl::gfx;

namespace {

// Zero or negative numbers here mean "not chosen": main picks a frame count when frames is 0 and
// keeps the environment's own shadow map size when shadowMap is 0, while msaa goes to the window
// unchanged, -1 included.
struct Options {
  std::string screenshot;
  bool sunset = false;
  bool bench = false;
  int objects = 500;
  int frames = 0;
  int width = 1280;
  int height = 720;
  int msaa = -1;
  int shadowMap = 0;
  bool shadows = true, hardShadows = false, pipelined = false, sky = true, ui = true, panel = true, particles = true;
};

// Each glm call multiplies on the right, so a point is scaled first, then turned about z, then
// moved. Scaling therefore works along the part's own axes, and a long thin box keeps its shape at
// any angle.
glm::mat4 trs(glm::vec3 pos, float rotZDeg = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), pos);
  m = glm::rotate(m, glm::radians(rotZDeg), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

// The track mesh, props, emitters, bike and camera all take their heights from this one function,
// so changing it moves them together. The two waves add up to at most 0.95 either way; at x = 0
// the height is 0.35 * sin(1), about 0.29.
float groundY(float x) {
  // Rolling ground with a long rise; the showcase ramp sits on top of it.
  return 0.6f * std::sin(x * 0.18f) + 0.35f * std::sin(x * 0.41f + 1.0f);
}

struct Assets {
  MeshId box, wedge, wheelTyre, wheelRim, hub, rod, capsule, sphere, rock, foliage, coin, coinRim, barrel, trackTop,
      trackSides, grassLip;
  TextureId dirt, dirtSide, grass, stripes, checker, wood, paint;
};

// Builds everything once, before the first frame; later code passes only the returned ids around.
// The box, wedge, rod and sphere are made at size one, so the scale given to trs reads directly as
// the finished size.
Assets load(Renderer& r) {
  Assets a;
  a.box = r.createMesh(mesh::box({1, 1, 1}));
  a.wedge = r.createMesh(mesh::wedge({1, 1, 1}));
  a.wheelTyre = r.createMesh(mesh::torus(0.29f, 0.085f, 36, 12));
  a.wheelRim = r.createMesh(mesh::cylinder(0.22f, 0.05f, 28, mesh::Axis::Z));
  a.hub = r.createMesh(mesh::cylinder(0.06f, 0.16f, 16, mesh::Axis::Z));
  // Radius 0.5 and length 1 make this a rod of diameter one: a scale of {0.78, 0.05, 0.05} gives a
  // bar 0.78 long and 0.05 thick.
  a.rod = r.createMesh(mesh::cylinder(0.5f, 1.0f, 12, mesh::Axis::X));
  // The limb helper in addBike counts on this length of 2 and halves the wanted length to get its
  // x scale. Change both together.
  a.capsule = r.createMesh(mesh::capsule(0.5f, 2.0f, 16, 10, mesh::Axis::X));
  a.sphere = r.createMesh(mesh::sphere(0.5f, 24, 16));
  a.rock = r.createMesh(flatShaded(mesh::sphere(0.5f, 7, 5)));
  a.foliage = r.createMesh(flatShaded(mesh::sphere(0.5f, 9, 6)));
  a.coin = r.createMesh(mesh::cylinder(0.26f, 0.06f, 24, mesh::Axis::Z));
  a.coinRim = r.createMesh(mesh::torus(0.26f, 0.045f, 28, 8));
  a.barrel = r.createMesh(mesh::cylinder(0.4f, 1.0f, 14, mesh::Axis::Y, false));
  mesh::TrackProfile p;
  // Whole-number steps are exact in float, so the loop reaches 160 and yields 201 points. Between
  // them the mesh runs straight, so props placed with groundY can differ slightly from the drawn
  // surface.
  for (float x = -40.0f; x <= 160.0f; x += 1.0f) p.top.push_back({x, groundY(x)});
  p.depth = 6.0f;
  p.width = 4.0f;
  p.uvScale = 2.0f;
  // One profile is meshed twice, top and sides apart, so that each part can carry its own texture.
  // The profile is changed in place from here on, so the order of these steps matters: both meshes
  // must be built before the points are raised for the lip.
  p.parts = mesh::TrackTop;
  a.trackTop = r.createMesh(mesh::track(p));
  p.parts = mesh::TrackSides;
  a.trackSides = r.createMesh(mesh::track(p));
  // A thin grass lip along the far edge frames the riding line.
  for (glm::vec2& q : p.top) q.y += 0.12f;
  p.parts = mesh::TrackAll;
  p.depth = 0.3f;
  p.width = 0.6f;
  mesh::TrackProfile lip = p;
  // With the profile centred on z = 0, a lip 0.6 wide moved to -2.3 covers -2.0 to -2.6, so it
  // starts just where the track, 4 wide, ends.
  a.grassLip = r.createMesh(transformed(mesh::track(lip), glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -2.3f))));
  a.dirt = r.createTexture(texture::dirt(256, 7));
  a.dirtSide = r.createTexture(texture::strata(256, palette::DirtDark, palette::DirtDeep, 4, 9));
  a.grass = r.createTexture(texture::grass(256, 11));
  a.stripes = r.createTexture(texture::stripes(128, 4, palette::RampRed, palette::RampWhite, 35.0f));
  a.checker = r.createTexture(texture::checker(128, 8, hex(0x1D1F26), hex(0xF4F4F4)));
  a.wood = r.createTexture(texture::stripes(128, 6, palette::Wood, darker(palette::Wood, 0.15f), 0.0f));
  a.paint = r.createTexture(texture::stripes(128, 2, hex(0xFFFFFF), hex(0xFFE0DA), 0.0f));
  return a;
}

// Callers that texture a part mostly pass white so the texture keeps its own colours; those
// without a texture leave tex empty and rely on the colour.
Material lit(glm::vec4 color, TextureId tex = {}, float specular = 0.2f, glm::vec2 uvScale = glm::vec2(1.0f)) {
  Material m;
  m.color = color;
  m.texture = tex;
  m.specular = specular;
  m.uvScale = uvScale;
  return m;
}

// A bike and rider from primitives, rear wheel at `rear` on the ground, pitched by `pitchDeg`.
void addBike(FrameDesc& f, const Assets& a, glm::vec3 rear, float pitchDeg, float wheelSpin) {
  // Every part below is placed relative to the rear wheel's centre. As root is applied last,
  // pitching turns the whole bike and rider about that centre and leaves the rear wheel where it
  // is.
  const glm::mat4 root = trs(rear, pitchDeg);
  auto part = [&](MeshId mesh, const Material& m, glm::mat4 local) {
    f.meshes.push_back({mesh, m, root * local, true, 1});
  };
  const Material tyre = lit(palette::Tyre, {}, 0.1f);
  const Material chrome = lit(palette::Chrome, {}, 0.9f);
  const Material body = lit(palette::BikeRed, a.paint, 0.6f, {1.0f, 1.0f});
  const Material dark = lit(hex(0x30333B), {}, 0.3f);
  const Material suit = lit(palette::RiderSuit, {}, 0.25f);
  const Material suitAccent = lit(palette::Accent, {}, 0.3f);
  const Material helmet = lit(palette::ButtonSecondary, {}, 0.8f);
  for (float x : {0.0f, 1.42f}) {
    part(a.wheelTyre, tyre, trs({x, 0, 0}, wheelSpin));
    part(a.wheelRim, chrome, trs({x, 0, 0}, wheelSpin));
    part(a.hub, dark, trs({x, 0, 0}));
    // Each bar spans the wheel, 0.42 long inside a rim 0.44 across, so three bars 60 degrees apart
    // look like six spokes. The tyre and rim are round, so the spokes are what makes the spin
    // visible.
    for (int k = 0; k < 3; ++k)
      part(a.box, dark, trs({x, 0, 0.03f}, wheelSpin + 60.0f * float(k), {0.42f, 0.03f, 0.03f}));
  }
  // Swingarm, frame, tank, seat, fork, handlebar, exhaust, number plate.
  part(a.box, dark, trs({0.36f, 0.12f, 0}, 12.0f, {0.8f, 0.07f, 0.12f}));
  part(a.box, body, trs({0.78f, 0.46f, 0}, -8.0f, {0.72f, 0.26f, 0.3f}));
  part(a.capsule, body, trs({0.98f, 0.62f, 0}, -10.0f, {0.26f, 0.12f, 0.16f}));
  part(a.box, dark, trs({0.42f, 0.66f, 0}, 4.0f, {0.62f, 0.08f, 0.24f}));
  part(a.box, body, trs({0.08f, 0.55f, 0}, 18.0f, {0.36f, 0.1f, 0.26f}));
  part(a.rod, chrome, trs({1.3f, 0.42f, 0.1f}, 65.0f, {0.78f, 0.05f, 0.05f}));
  part(a.rod, chrome, trs({1.3f, 0.42f, -0.1f}, 65.0f, {0.78f, 0.05f, 0.05f}));
  part(a.box, body, trs({1.42f, 0.42f, 0}, -20.0f, {0.42f, 0.06f, 0.2f}));
  // Handlebar: an axle-shaped rod turned to run across the bike (along z).
  part(a.rod, dark,
       trs({1.12f, 0.86f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}) *
           glm::scale(glm::mat4(1.0f), {0.56f, 0.04f, 0.04f}));
  part(a.rod, chrome, trs({0.3f, 0.3f, 0.17f}, 14.0f, {0.7f, 0.08f, 0.08f}));
  part(a.box, lit(palette::RampWhite, {}, 0.2f), trs({1.18f, 0.7f, 0}, -20.0f, {0.08f, 0.22f, 0.26f}));
  // Rider, joint to joint: capsules between points in the bike's frame.
  auto limb = [&](glm::vec2 from, glm::vec2 to, float z, float radius, const Material& m) {
    const glm::vec2 d = to - from;
    // A radius is added at both ends so that the limb covers its joints and neighbouring limbs
    // overlap instead of leaving gaps. Hip to knee is about 0.44 apart; with radius 0.1 the
    // capsule becomes 0.64 long, giving an x scale of 0.32 on the mesh of length 2.
    const float len = glm::length(d) + 2.0f * radius;
    const float ang = glm::degrees(std::atan2(d.y, d.x));
    part(a.capsule, m, trs(glm::vec3((from + to) * 0.5f, z), ang, {len * 0.5f, radius * 2.0f, radius * 2.0f}));
  };
  const glm::vec2 hip{0.42f, 0.86f}, knee{0.86f, 0.9f}, foot{0.66f, 0.4f};
  const glm::vec2 shoulder{0.76f, 1.36f}, elbow{0.98f, 1.14f}, hand{1.12f, 0.98f};
  // One pass per side of the body. The arms use z * 1.15, so they sit at 0.184, slightly further
  // out than the legs at 0.16.
  for (float z : {0.16f, -0.16f}) {
    limb(hip, knee, z, 0.1f, suit);
    limb(knee, foot, z, 0.085f, suit);
    part(a.box, dark, trs({foot.x + 0.06f, foot.y - 0.02f, z}, 0.0f, {0.24f, 0.1f, 0.12f}));
    limb(shoulder, elbow, z * 1.15f, 0.07f, suit);
    limb(elbow, hand, z * 1.15f, 0.065f, suit);
  }
  limb(hip, shoulder, 0.0f, 0.17f, suit);
  // The three torso capsules grow from 0.17 to 0.175 to 0.18 in radius and have shifted ends. The
  // differences keep their surfaces from coinciding, which would make the colours flicker through
  // each other.
  limb(hip + glm::vec2(0.02f, 0.02f), shoulder + glm::vec2(0.0f, -0.05f), 0.0f, 0.175f, suitAccent);
  limb(hip + glm::vec2(0.05f, 0.06f), shoulder - glm::vec2(0.05f, 0.02f), 0.0f, 0.18f, suit);
  part(a.sphere, helmet, trs({0.9f, 1.62f, 0}, 0.0f, glm::vec3(0.36f)));
  part(a.box, lit(hex(0x1B1E27), {}, 1.0f), trs({1.04f, 1.61f, 0}, 0.0f, {0.1f, 0.12f, 0.24f}));
  part(a.box, lit(palette::RampWhite, {}, 0.4f), trs({0.92f, 1.79f, 0}, -8.0f, {0.3f, 0.05f, 0.2f}));
}

// Appends the whole scene again for each frame, so the caller must have cleared the draw lists
// first. Only the coins depend on t; everything else comes out the same each time.
void addScene(FrameDesc& f, const Assets& a, float t) {
  const Material top = lit(glm::vec4(1.0f), a.dirt, 0.05f, glm::vec2(1.0f));
  const Material sides = lit(glm::vec4(1.0f), a.dirtSide, 0.02f);
  // The ground only receives shadows: skipping it in the shadow pass saves a full-map fill.
  f.meshes.push_back({a.trackTop, top, glm::mat4(1.0f), false, 1});
  f.meshes.push_back({a.trackSides, sides, glm::mat4(1.0f), false, 1});
  f.meshes.push_back({a.grassLip, lit(glm::vec4(1.0f), a.grass, 0.05f, glm::vec2(0.5f)), glm::mat4(1.0f), true, 1});
  // Kicker ramp with a wooden deck.
  const float rampX = 16.0f;
  const Material ramp = lit(glm::vec4(1.0f), a.stripes, 0.3f, glm::vec2(0.5f));
  f.meshes.push_back({a.wedge, ramp, trs({rampX, groundY(rampX) + 0.7f, 0}, 0.0f, {4.0f, 1.6f, 3.0f}), true, 1});
  // The ramp is 4 long around x = 16 and ends at 18; the deck, 1.2 long around 18.6, starts there.
  // Both take their height from rampX, not from their own x, so their tops stay level. Their
  // centres at 0.7 with height 1.6 sink them 0.1 into the ground, which hides gaps on the slope.
  f.meshes.push_back({a.box, lit(glm::vec4(1.0f), a.wood, 0.1f),
                      trs({rampX + 2.6f, groundY(rampX) + 0.7f, 0}, 0.0f, {1.2f, 1.6f, 3.0f}), true, 1});
  // Crates, barrels, a finish gate, coins.
  for (int i = 0; i < 3; ++i) {
    const float x = 22.0f + float(i) * 1.1f;
    f.meshes.push_back({a.box, lit(glm::vec4(1.0f), a.wood, 0.1f),
                        trs({x, groundY(x) + 0.45f + (i == 1 ? 0.9f : 0.0f), -1.0f}, 0.0f, glm::vec3(0.9f)), true, 1});
  }
  for (float x : {3.0f, 3.9f})
    f.meshes.push_back(
        {a.barrel, lit(palette::ButtonSecondary, {}, 0.5f), trs({x, groundY(x) + 0.5f, -1.3f}), true, 1});
  for (int i = 0; i < 5; ++i) {
    const float x = 9.0f + float(i) * 1.0f;
    // The sine lifts the row into an arc: the first coin is at 2.4 above ground, the third at
    // about 2.9 and the fifth back at about 2.37.
    const float y = groundY(x) + 2.4f + 0.5f * std::sin(float(i) * 0.8f);
    Material gold = lit(palette::Accent, {}, 0.9f);
    gold.emissive = 0.25f;
    // Coins turn at 2 radians per second, each one radian ahead of the one before, so they do not
    // spin in step. The coin and its rim share this matrix and stay together.
    const glm::mat4 m = trs({x, y, 0}, 0.0f) * glm::rotate(glm::mat4(1.0f), t * 2.0f + float(i), {0, 1, 0});
    f.meshes.push_back({a.coin, gold, m, true, 1});
    f.meshes.push_back({a.coinRim, lit(palette::AccentDark, {}, 0.9f), m, true, 1});
  }
  const float gateX = 30.0f;
  for (float z : {-1.9f, 1.9f})
    f.meshes.push_back({a.box, lit(palette::RampWhite, {}, 0.3f),
                        trs({gateX, groundY(gateX) + 1.6f, z}, 0.0f, {0.2f, 3.2f, 0.2f}), true, 1});
  // The posts reach 3.2 above the ground and the beam spans 3.0 to 3.6, so they overlap and no gap
  // shows. Its length of 4 ends flush with the outer faces of the posts.
  f.meshes.push_back({a.box, lit(glm::vec4(1.0f), a.checker, 0.2f, {1.0f, 1.0f}),
                      trs({gateX, groundY(gateX) + 3.3f, 0}, 0.0f, {0.3f, 0.6f, 4.0f}), true, 1});
  // Background scenery behind the track: low-poly rocks and trees.
  for (int i = 0; i < 18; ++i) {
    const float x = -20.0f + float(i) * 7.3f;
    const float z = -8.0f - float(i % 3) * 5.0f;
    // Position and size follow from the index instead of random numbers, so the scenery holds
    // still from frame to frame. The remainder gives sizes from 1.2 to 2.6: for i = 3, 21 % 5 is 1
    // and s is 1.55.
    const float s = 1.2f + float((i * 7) % 5) * 0.35f;
    if (i % 2) {
      f.meshes.push_back({a.rod, lit(palette::Wood, {}, 0.05f),
                          trs({x, groundY(x) + s * 0.6f, z}, 90.0f, {s * 1.2f, 0.22f, 0.22f}), true, 1});
      // The crown runs from 0.7 s to 2.4 s above the ground and the trunk reaches 1.2 s, so the
      // trunk always ends inside the crown.
      f.meshes.push_back({a.foliage, lit(i % 4 == 1 ? palette::GrassDark : palette::Grass, {}, 0.05f),
                          trs({x, groundY(x) + s * 1.55f, z}, 0.0f, glm::vec3(s * 1.5f, s * 1.7f, s * 1.5f)), true, 1});
    } else {
      f.meshes.push_back({a.rock, lit(palette::Rock, {}, 0.1f),
                          trs({x, groundY(x) + 0.2f, z}, float(i * 37), glm::vec3(s * 1.6f, s, s * 1.2f)), true, 1});
    }
  }
}

// --- HUD and results panel, in the style of docs/visual-style.md ---

void button(UiDrawList& ui, Anchor anchor, glm::vec2 pos, glm::vec2 size, glm::vec4 top, glm::vec4 low,
            const char* label, Icon icon = Icon::Count, float alpha = 1.0f, glm::vec4 ink = palette::Text) {
  UiRect r;
  r.anchor = anchor;
  r.pos = pos;
  r.size = size;
  // A centred pivot makes pos the middle of the button, so the gloss, icon and label below can be
  // placed as plain offsets from it.
  r.pivot = {0.5f, 0.5f};
  r.color = top;
  r.gradient = true;
  r.colorBottom = low;
  r.radius = metrics::ButtonRadius;
  r.borderWidth = 3.0f;
  r.borderColor = darker(low, 0.18f);
  r.shadow = {palette::Shadow, {0, metrics::ShadowOffset}, metrics::ShadowBlur};
  r.alpha = alpha;
  ui.add(r);
  // A soft highlight band on the upper half gives the candy look.
  UiRect gloss = r;
  // For a button 100 high the band is 42 high with its centre 22 above the middle, so it covers 43
  // to 1 above it. As a copy of the button it keeps the fade, but the border and shadow must be
  // switched off or they would be drawn twice.
  gloss.size = {size.x - 12.0f, size.y * 0.42f};
  gloss.pos = pos + glm::vec2(0, -size.y * 0.22f);
  gloss.color = withAlpha(glm::vec4(1.0f), 0.22f);
  gloss.colorBottom = withAlpha(glm::vec4(1.0f), 0.04f);
  gloss.radius = metrics::ButtonRadius - 6.0f;
  gloss.borderWidth = 0.0f;
  gloss.shadow = {};
  ui.add(gloss);
  // A null or empty label makes an icon-only button, with the icon centred. With a label, the icon
  // moves near the left edge and the text shifts 24 to the right to make room.
  const bool hasLabel = label && *label;
  // Icon::Count stands for "no icon" here, as the default argument does.
  if (icon != Icon::Count) {
    UiIcon ic;
    ic.icon = icon;
    ic.anchor = anchor;
    ic.pos = pos + glm::vec2(hasLabel ? -size.x * 0.5f + 52.0f : 0.0f, 0.0f);
    ic.size = std::min(size.y * 0.5f, 52.0f);
    ic.color = ink;
    ic.shadow = {withAlpha(darker(low, 0.5f), 0.5f), {0, 3}, 2};
    ic.alpha = alpha;
    ui.add(ic);
  }
  if (hasLabel) {
    UiText t;
    t.text = label;
    t.anchor = anchor;
    t.pos = pos + glm::vec2(icon != Icon::Count ? 24.0f : 0.0f, 0.0f);
    t.size = typescale::Button;
    t.align = TextAlign::Center;
    t.valign = VAlign::Middle;
    t.color = palette::Text;
    t.shadow = {withAlpha(darker(low, 0.5f), 0.6f), {0, 3}, 1};
    t.alpha = alpha;
    ui.add(t);
  }
}

// Elements are placed from screen anchors, so they keep to their corners at other window sizes.
// The time and coin count are fixed sample texts; t only rocks the coin icon.
void hud(UiDrawList& ui, float t) {
  // Pause, top left.
  button(ui, Anchor::TopLeft, {metrics::Margin + 52.0f, metrics::Margin + 52.0f}, glm::vec2(metrics::IconButton),
         palette::ButtonNeutral, palette::ButtonNeutralLow, "", Icon::Pause, 1.0f, palette::TextDark);
  // Timer, top centre.
  UiRect pill;
  pill.anchor = Anchor::Top;
  pill.pos = {0, metrics::Margin};
  pill.size = {240, 72};
  pill.pivot = {0.5f, 0.0f};
  pill.color = palette::Panel;
  // Half the height of 72, which rounds the ends fully. The same 36 below the margin centres the
  // timer text in the pill.
  pill.radius = 36;
  pill.shadow = {palette::Shadow, {0, 4}, 14};
  ui.add(pill);
  UiText timer;
  timer.text = "00:42.18";
  timer.anchor = Anchor::Top;
  timer.pos = {0, metrics::Margin + 36.0f};
  timer.size = typescale::Hud;
  timer.align = TextAlign::Center;
  timer.valign = VAlign::Middle;
  timer.color = palette::Text;
  ui.add(timer);
  // Coins, top right.
  UiRect coins = pill;
  coins.anchor = Anchor::TopRight;
  coins.pos = {-metrics::Margin, metrics::Margin};
  coins.size = {200, 72};
  // The pivot is the top right corner, so offsets run leftwards: the pill ends at the margin and
  // the coin, 160 further in, sits 40 from its left edge.
  coins.pivot = {1.0f, 0.0f};
  ui.add(coins);
  UiIcon coin;
  coin.icon = Icon::Coin;
  coin.anchor = Anchor::TopRight;
  coin.pos = {-metrics::Margin - 160.0f, metrics::Margin + 36.0f};
  coin.size = 50.0f;
  coin.color = palette::Accent;
  coin.detailColor = palette::AccentDark;
  coin.rotationDeg = 8.0f * std::sin(t * 3.0f);
  ui.add(coin);
  UiText count = timer;
  count.text = "1 250";
  count.anchor = Anchor::TopRight;
  count.pos = {-metrics::Margin - 24.0f, metrics::Margin + 36.0f};
  count.align = TextAlign::Right;
  count.color = palette::Accent;
  ui.add(count);
  // Touch controls: lean back/forward bottom left, brake/throttle bottom right.
  const glm::vec4 ghost = withAlpha(palette::Panel, 0.45f);
  const Icon icons[4] = {Icon::ArrowLeft, Icon::ArrowRight, Icon::ArrowDown, Icon::ArrowUp};
  for (int i = 0; i < 4; ++i) {
    const bool right = i >= 2;
    UiRect pad;
    pad.anchor = right ? Anchor::BottomRight : Anchor::BottomLeft;
    // The inner pad of each pair is 136 further from the screen edge, leaving 16 between pads 120
    // wide. The comparison flips on the right because those pads count from the right edge: i = 2
    // takes the inner place and i = 3 the outer, so the order from left to right holds.
    const float x = (right ? -1.0f : 1.0f) * (metrics::Margin + 60.0f + float(i % 2 == (right ? 0 : 1)) * 136.0f);
    pad.pos = {x, -metrics::Margin - 60.0f};
    pad.size = {120, 120};
    pad.pivot = {0.5f, 0.5f};
    pad.color = ghost;
    pad.radius = 60;
    pad.borderWidth = 3;
    pad.borderColor = withAlpha(glm::vec4(1.0f), 0.35f);
    ui.add(pad);
    UiIcon ic;
    ic.icon = icons[i];
    ic.anchor = pad.anchor;
    ic.pos = pad.pos;
    ic.size = 52;
    ic.color = withAlpha(glm::vec4(1.0f), 0.9f);
    ui.add(ic);
  }
}

// Every element is placed from the panel centre c and takes fade as its alpha, so the panel moves
// and fades as one. Anything added here needs both.
void resultsPanel(UiDrawList& ui, float fade) {
  const glm::vec2 c{-metrics::Margin - 260.0f, -2.0f};
  UiRect panel;
  panel.anchor = Anchor::Right;
  panel.pos = c;
  panel.size = {460, 400};
  panel.pivot = {0.5f, 0.5f};
  panel.color = palette::Panel;
  panel.gradient = true;
  panel.colorBottom = darker(palette::Panel, 0.15f);
  panel.radius = metrics::PanelRadius;
  panel.borderWidth = 3;
  panel.borderColor = palette::PanelBorder;
  panel.shadow = {palette::Shadow, {0, 10}, 28};
  panel.alpha = fade;
  ui.add(panel);
  // Header ribbon.
  UiRect ribbon = panel;
  // Half the panel's height of 400, so the ribbon straddles the top edge.
  ribbon.pos = c + glm::vec2(0, -200.0f);
  ribbon.size = {380, 76};
  ribbon.color = palette::ButtonPrimary;
  ribbon.colorBottom = palette::ButtonPrimaryLow;
  ribbon.radius = 38;
  ribbon.borderColor = darker(palette::ButtonPrimaryLow, 0.2f);
  ribbon.shadow = {palette::Shadow, {0, 6}, 14};
  ui.add(ribbon);
  UiText title;
  title.text = "LEVEL COMPLETE";
  title.anchor = Anchor::Right;
  title.pos = ribbon.pos;
  title.size = 34;
  title.align = TextAlign::Center;
  title.valign = VAlign::Middle;
  title.color = palette::Text;
  title.outlineWidth = 3;
  title.outlineColor = darker(palette::ButtonPrimaryLow, 0.35f);
  title.alpha = fade;
  ui.add(title);
  // Three stars, the middle one raised and larger; the third not earned.
  for (int i = 0; i < 3; ++i) {
    UiIcon s;
    s.icon = Icon::Star;
    s.anchor = Anchor::Right;
    s.pos = c + glm::vec2(float(i - 1) * 116.0f, i == 1 ? -102.0f : -88.0f);
    s.size = i == 1 ? 110.0f : 92.0f;
    const bool earned = i < 2;
    s.color = earned ? palette::Accent : palette::StarEmpty;
    s.detailColor = earned ? lighter(palette::Accent, 0.45f) : lighter(palette::StarEmpty, 0.12f);
    s.rotationDeg = float(i - 1) * -10.0f;
    s.shadow = {withAlpha(palette::TextOutline, 0.6f), {0, 5}, 6};
    s.alpha = fade;
    ui.add(s);
  }
  // Score lines.
  const char* labels[2] = {"Time", "Best"};
  const char* values[2] = {"00:42.18", "00:39.90"};
  for (int i = 0; i < 2; ++i) {
    UiText l;
    l.text = labels[i];
    l.style = FontStyle::Regular;
    l.anchor = Anchor::Right;
    l.pos = c + glm::vec2(-190.0f, -8.0f + float(i) * 40.0f);
    l.size = typescale::Body;
    l.valign = VAlign::Middle;
    l.color = palette::TextMuted;
    l.alpha = fade;
    ui.add(l);
    // Copying the label keeps the value on the same row with the same size and fade. Labels start
    // at -190 and values end at 190, which leaves 40 to each edge of the panel, 460 wide.
    UiText v = l;
    v.text = values[i];
    v.style = FontStyle::Bold;
    v.pos = c + glm::vec2(190.0f, -8.0f + float(i) * 40.0f);
    v.align = TextAlign::Right;
    v.color = i == 1 ? palette::Accent : palette::Text;
    ui.add(v);
  }
  button(ui, Anchor::Right, c + glm::vec2(62.0f, 120.0f), {300, metrics::ButtonHeight}, palette::ButtonPrimary,
         palette::ButtonPrimaryLow, "NEXT", Icon::Play, fade);
  button(ui, Anchor::Right, c + glm::vec2(-150.0f, 120.0f), glm::vec2(metrics::ButtonHeight), palette::ButtonSecondary,
         palette::ButtonSecondaryLow, "", Icon::Restart, fade);
}

// Options apply in order, so the last of a repeated switch wins. An unknown argument prints the
// usage and returns false, which main turns into exit code 2.
bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Steps i past the value so that it is not read as a switch. At the end of the line it gives
    // an empty string: atoi turns that into 0, and sscanf leaves the size as it was.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--screenshot")
      o.screenshot = next();
    else if (a == "--sunset")
      o.sunset = true;
    else if (a == "--bench")
      o.bench = true;
    else if (a == "--objects")
      o.objects = std::atoi(next());
    else if (a == "--frames")
      o.frames = std::atoi(next());
    else if (a == "--size")
      std::sscanf(next(), "%dx%d", &o.width, &o.height);
    else if (a == "--msaa")
      o.msaa = std::atoi(next());
    else if (a == "--shadow-map")
      o.shadowMap = std::atoi(next());
    else if (a == "--no-shadows")
      o.shadows = false;
    else if (a == "--hard-shadows")
      o.hardShadows = true;
    else if (a == "--pipelined-shadows")
      o.pipelined = true;
    else if (a == "--no-sky")
      o.sky = false;
    else if (a == "--no-ui")
      o.ui = false;
    else if (a == "--no-particles")
      o.particles = false;
    else if (a == "--no-panel")
      o.panel = false;
    else {
      std::fprintf(
          stderr,
          "usage: render_demo [--screenshot FILE] [--sunset] [--size WxH] [--frames N] [--bench [--objects N]]\n"
          "                   [--msaa N] [--shadow-map N] [--hard-shadows] [--pipelined-shadows] [--no-shadows] "
          "[--no-sky] [--no-ui] [--no-panel] [--no-particles]\n");
      return false;
    }
  }
  return true;
}

}  // namespace

// The window must exist before the renderer and the renderer before load, since each is built on
// the one before. Exit code 1 means that the window, the renderer or the screenshot failed.
int main(int argc, char** argv) {
  Options opt;
  if (!parse(argc, argv, opt)) return 2;
  WindowConfig wc;
  wc.title = "Stuntline render demo";
  wc.width = opt.width;
  wc.height = opt.height;
  wc.hidden = !opt.screenshot.empty() || opt.bench;
  // With vsync on, the benchmark would measure the display's refresh rate instead of the drawing.
  wc.vsync = !opt.bench;
  wc.msaa = opt.msaa;
  auto window = Window::create(wc);
  if (!window) return 1;
  auto renderer = GLRenderer::create(*window);
  if (!renderer) return 1;
  const Assets assets = load(*renderer);

  FrameDesc frame;
  // Set before the switches below, so that they adjust the chosen environment's sun instead of
  // being overwritten by it.
  frame.setEnvironment(opt.sunset ? environment::sunset() : environment::day());
  frame.sun.shadows = opt.shadows;
  if (opt.shadowMap > 0) frame.sun.shadowMapSize = opt.shadowMap;
  if (opt.hardShadows) frame.sun.shadowSamples = 1;
  frame.sun.pipelinedShadows = opt.pipelined;
  ParticleSystem dirt(particles::dirtSpray(), 11);
  ParticleSystem sparkle(particles::coinSparkle(), 12);
  ParticleSystem burst(particles::flipBurst(), 13);
  ParticleSystem fireworks(particles::fireworks(), 14);
  ParticleSystem fire(particles::fire(), 15);
  const float bikeX = 6.0f;
  // Just behind the rear wheel and barely above the ground, spraying backwards and up, as the bike
  // faces +x.
  dirt.setEmitter({bikeX - 0.15f, groundY(bikeX) + 0.05f, 0.0f}, {-1.0f, 0.55f, 0.0f});
  sparkle.setEmitter({11.0f, groundY(11.0f) + 2.6f, 0.3f});
  burst.setEmitter({bikeX + 0.8f, groundY(bikeX) + 1.6f, 0.4f});
  // The barrel at x = 3 is 1 high, so 1.05 puts the flames at its top.
  fire.setEmitter({3.0f, groundY(3.0f) + 1.05f, -1.3f});
  // These three run continuously. The burst and fireworks are not started here because the frame
  // loop feeds them with emit.
  dirt.play();
  sparkle.play();
  fire.play();

  // Without a screenshot the demo shows itself for ten seconds (it pumps no events: input is not its business).
  const int frames = opt.frames > 0 ? opt.frames : (opt.bench ? 300 : (opt.screenshot.empty() ? 600 : 90));
  // Time advances by frame count, not by the clock, so a given frame shows the same moment on a
  // slow or a fast machine. The default screenshot, frame 89, falls at about 1.48 s, when the
  // particles have had time to build up.
  const float dt = 1.0f / 60.0f;
  double cpuTotal = 0.0;
  int draws = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    const float t = float(i) * dt;
    // Has to come before anything is added, or the draws of earlier frames would pile up in the
    // lists.
    frame.clearDraws();
    frame.viewport = window->drawableSize();
    frame.time = t;
    const glm::vec3 target(bikeX + 3.0f, groundY(bikeX) + 2.1f, 0.0f);
    frame.cameras = {Camera::lookAt(target + glm::vec3(-1.0f, 1.3f, 10.5f), target)};
    frame.cameras[0].fovYDeg = 40.0f;
    if (!opt.sky) frame.cameras[0].clear = ClearMode::Color;
    addScene(frame, assets, t);
    // The tyre's outer radius is 0.29 + 0.085 = 0.375, so a centre 0.37 above the ground sets it
    // down with a hair of overlap. Negative spin is clockwise as the camera sees it, which is
    // rolling towards +x.
    addBike(frame, assets, {bikeX, groundY(bikeX) + 0.37f, 0.0f}, 4.0f, -t * 400.0f);
    if (opt.bench) {
      // A field of props along and behind the track, the count asked for.
      for (int k = 0; k < opt.objects; ++k) {
        const float x = bikeX - 12.0f + float(k % 50) * 0.6f;
        // The integer division starts a new row after 50 props. For k = 120 the column is 20 and
        // the row 2, giving x = 6 and z = -7.
        const float z = -3.0f - float(k / 50) * 2.0f;
        // The low-poly props a track is dressed with: crates, ramps, barrels, rocks, coins.
        const MeshId kinds[5] = {assets.box, assets.wedge, assets.barrel, assets.rock, assets.coin};
        const MeshId m = kinds[k % 5];
        frame.meshes.push_back({m, lit(k % 2 ? palette::Grass : palette::Rock, {}, 0.1f),
                                trs({x, groundY(x) + 0.3f, z}, float(k * 13), glm::vec3(0.5f)), true, 1});
      }
    }
    if (i % 40 == 0) burst.emit(40);
    if (opt.sunset && i % 25 == 0) {
      // Moved before emit so that the burst starts at the new place. Successive bursts step
      // through x = 4, 8 and 12 and alternate between two heights.
      fireworks.setEmitter(
          {bikeX + 2.0f + float((i / 25) % 3) * 4.0f - 4.0f, groundY(bikeX) + 7.5f + float((i / 25) % 2), -6.0f});
      fireworks.emit(90);
    }
    for (ParticleSystem* p : {&dirt, &sparkle, &burst, &fireworks, &fire}) {
      // Runs even when particles are switched off, so --no-particles hides them but their
      // simulation still counts in the benchmark's frame time.
      p->update(dt);
      if (opt.particles) p->appendBillboards(frame.billboards);
    }
    if (opt.ui) {
      hud(frame.ui, t);
      if (opt.panel) resultsPanel(frame.ui, 1.0f);
    }
    renderer->render(frame);
    cpuTotal += renderer->stats().cpuMs;
    draws = renderer->stats().drawCalls;
    // Taken after render and before swap, because the back buffer's contents are not dependable
    // once it has been swapped.
    if (i == frames - 1 && !opt.screenshot.empty()) {
      if (!renderer->screenshot(opt.screenshot)) return 1;
      sl::log::info("render_demo: wrote ", opt.screenshot);
    }
    window->swap();
  }
  if (opt.bench) {
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const FrameStats s = renderer->stats();
    // The frame time covers the whole loop, scene building and swap included, while cpu_ms
    // averages the renderer's own figure. Draw calls, instances and triangles are those of the
    // last frame. 300 frames in 1500 ms print as 5.00 ms and 200.0 fps; frames is at least 1, so
    // the divisions hold.
    std::printf(
        "frame_ms %.2f ms\nfps %.1f fps\ncpu_ms %.3f ms\ndraw_calls %d calls\ninstances %d count\ntriangles %d count\n",
        wall / frames, 1000.0 * frames / wall, cpuTotal / frames, draws, s.instances, s.triangles);
  }
  return 0;
}
