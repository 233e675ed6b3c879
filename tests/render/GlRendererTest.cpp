// The OpenGL renderer, read back pixel by pixel. Needs a display (the suite runs under
// Xvfb); without one, or without a GL 3.3 context, every case skips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "platform/render/GLRenderer.hpp"
#include "platform/render/Meshes.hpp"
#include "platform/render/Palette.hpp"
#include "platform/render/Window.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace sl::gfx;

// Renders small scenes into a hidden 320x180 window and checks the pixels read back, or the
// renderer's own counters. The window, the renderer and one box mesh are created once and shared
// by the fixture's tests, while each test starts from a fresh plain frame description and changes
// only what it is about. Probe positions are worked out from UI anchors and scale, or by
// projecting a world point with the frame's camera. The last test stands apart and opens its own
// window to check sizes and fullscreen switching.
constexpr int kW = 320, kH = 180;

class GlRenderer : public ::testing::Test {
 protected:
  // Runs once for the whole suite. A failure here only leaves renderer_ null; SetUp then turns
  // that into a skip for each test.
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) return;
    WindowConfig wc;
    wc.width = kW;
    wc.height = kH;
    wc.hidden = true;
    wc.vsync = false;
    wc.msaa = 0;  // exact pixel values at edges
    window_ = Window::create(wc);
    if (window_) renderer_ = GLRenderer::create(*window_);
  }
  static void TearDownTestSuite() {
    // The renderer goes first because its GL objects live in the window's context.
    renderer_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!renderer_) GTEST_SKIP() << "no OpenGL 3.3 window";
    // Made on first use, after the skip checks, since it needs a working renderer. The id stays
    // valid for later tests because they share that renderer.
    if (!box_) box_ = renderer_->createMesh(mesh::box({1, 1, 1}));
  }

  // A frame with a plain sky (no clouds, hills or sun) and one side-on camera at the origin's height.
  static FrameDesc baseFrame() {
    FrameDesc f;
    f.viewport = {kW, kH};
    f.sky.top = {0.1f, 0.3f, 0.8f};
    f.sky.horizon = {0.7f, 0.85f, 0.95f};
    f.sky.bottom = f.sky.horizon;
    f.sky.topElevationDeg = 25.0f;  // half the camera's field of view: the top row is the top colour
    f.sky.horizonBlend = 1.0f;
    f.sky.sunDisc = false;
    f.sky.sunGlow = 0.0f;
    f.sky.clouds.enabled = false;
    f.sky.hills.enabled = false;
    f.fog.enabled = false;
    f.sun.shadows = false;
    Camera cam;
    cam.position = {0, 0, 10};
    cam.fovYDeg = 50.0f;
    f.cameras.push_back(cam);
    return f;
  }
  // Unlit shading keeps light and shadow out of the result, so a pixel can be compared directly
  // with the colour passed in. The mesh id comes from SetUp, so call this only from a test body.
  static MeshDraw unlit(glm::vec4 color, glm::mat4 model) {
    MeshDraw d;
    d.mesh = box_;
    d.material.color = color;
    d.material.shading = Shading::Unlit;
    d.model = model;
    return d;
  }
  static glm::vec4 pixel(const Image& img, int x, int y) { return img.at(x, y); }
  // Compares colour only; alpha is left out.
  static float distance(glm::vec4 a, glm::vec4 b) { return glm::length(glm::vec3(a) - glm::vec3(b)); }

  static inline std::unique_ptr<Window> window_;
  static inline std::unique_ptr<GLRenderer> renderer_;
  static inline MeshId box_{};
};

TEST_F(GlRenderer, SkyGroundAndButtonLandWhereExpected) {
  FrameDesc f = baseFrame();
  // A wide ground box filling the lower part of the view.
  f.meshes.push_back(unlit(palette::Dirt, glm::scale(glm::translate(glm::mat4(1.0f), {0, -4.5f, 0}), {60, 6, 2})));
  UiRect button;
  button.anchor = Anchor::Center;
  button.pos = {0, 0};
  button.pivot = {0.5f, 0.5f};
  button.size = {200, 100};
  button.radius = 24;
  button.color = palette::ButtonPrimary;
  button.shadow = {palette::Shadow, {0, 6}, 12};
  f.ui.add(button);
  renderer_->render(f);
  const Image img = renderer_->readPixels();
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  // Row 0 of the image is the top of the screen and y grows downwards, so this probes the
  // uppermost sky row.
  EXPECT_LT(distance(pixel(img, kW / 2, 0), glm::vec4(f.sky.top, 1)), 0.03f) << "sky top";
  EXPECT_LT(distance(pixel(img, 20, kH - 5), palette::Dirt), 0.03f) << "ground";
  EXPECT_LT(distance(pixel(img, kW / 2, kH / 2), palette::ButtonPrimary), 0.01f) << "button centre";
  // The button is 200x100 reference px: at this window's 0.25 scale, 50x25 px; just outside it is sky.
  EXPECT_GT(distance(pixel(img, kW / 2 + 30, kH / 2), palette::ButtonPrimary), 0.2f);
  // The sky brightens towards the horizon.
  EXPECT_GT(pixel(img, 5, kH / 2 - 20).g, pixel(img, 5, 2).g);
  EXPECT_GT(renderer_->stats().drawCalls, 2);
}

TEST_F(GlRenderer, InvisibleUiIsNotDrawn) {
  FrameDesc f = baseFrame();
  renderer_->render(f);
  const Image before = renderer_->readPixels();
  UiRect faded;
  // Covers the whole 1280x720 reference screen, so if it were drawn at all, pixels everywhere
  // would change and the byte-for-byte comparison below would fail.
  faded.size = {1280, 720};
  faded.color = {1, 0, 0, 1};
  faded.alpha = 0.0f;
  UiText silent;
  silent.text = "HIDDEN";
  silent.size = 200;
  silent.alpha = 0.0f;
  f.ui.add(faded).add(silent);
  renderer_->render(f);
  const Image after = renderer_->readPixels();
  EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(GlRenderer, TextAndIconsDrawCrispInk) {
  FrameDesc f = baseFrame();
  UiRect card;
  // A full-screen white card hides the sky, so a dark pixel can only come from the text.
  card.size = {1280, 720};
  card.color = {1, 1, 1, 1};
  f.ui.add(card);
  UiText t;
  t.text = "MMMM";
  t.anchor = Anchor::TopLeft;
  t.pos = {40, 40};
  t.size = 160;
  t.color = {0, 0, 0, 1};
  f.ui.add(t);
  UiIcon star;
  star.icon = Icon::Star;
  star.anchor = Anchor::BottomRight;
  star.pos = {-160, -160};
  star.size = 240;
  star.color = palette::Accent;
  f.ui.add(star);
  renderer_->render(f);
  const Image img = renderer_->readPixels();
  int dark = 0;
  // At a scale of 0.25 the text starts at (10, 10) and is 40 px tall, which gives rows 10 to 50.
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 120; ++x) dark += img.at(x, y).r < 0.2f;
  EXPECT_GT(dark, 200) << "the M strokes";
  EXPECT_EQ(img.at(kW / 2, kH - 10), glm::vec4(1, 1, 1, 1)) << "no ink away from the text";
  // The star's position, 160 reference px in from the right and bottom edges, is 40 px here.
  EXPECT_LT(distance(img.at(kW - 40, kH - 40), palette::Accent), 0.02f) << "star centre";
}

TEST_F(GlRenderer, UiAnchorsHoldOnAWidePhoneScreen) {
  // A 2400x1080-shaped viewport: a corner button must stay in the corner.
  FrameDesc f = baseFrame();
  f.viewport = {kW, 144};
  UiRect corner;
  corner.anchor = Anchor::TopRight;
  corner.pos = {-20, 20};
  // This pivot is the button's own top-right corner, so the offset of 20 is the gap between that
  // corner and the screen's.
  corner.pivot = {1, 0};
  corner.size = {96, 96};
  corner.color = palette::ButtonDanger;
  f.ui.add(corner);
  renderer_->render(f);
  const Image img = renderer_->readPixels();
  ASSERT_EQ(img.height, 144);
  const float scale = 144.0f / 720.0f;
  // Margin 20 plus half of the 96 px button is 68 reference px; at scale 0.2 that is 13.6, so the
  // probe lands at (307, 13), near the button's centre.
  const int x = kW - int((20 + 48) * scale);
  const int y = int((20 + 48) * scale);
  EXPECT_LT(distance(img.at(x, y), palette::ButtonDanger), 0.01f);
}

TEST_F(GlRenderer, CamerasDrawInDepthOrderInTheirViewports) {
  FrameDesc f = baseFrame();
  Camera inset = f.cameras[0];
  inset.viewport = {0.75f, 0.0f, 0.25f, 0.25f};  // top-right corner
  inset.clear = ClearMode::Color;
  inset.clearColor = {1, 0, 0, 1};
  inset.depth = 1;
  // If cameras were drawn in list order, the full-screen camera would paint over the inset; only
  // sorting by depth leaves it visible.
  f.cameras.insert(f.cameras.begin(), inset);  // listed first, drawn last
  renderer_->render(f);
  const Image img = renderer_->readPixels();
  EXPECT_EQ(img.at(kW - 5, 5), glm::vec4(1, 0, 0, 1));
  EXPECT_NE(img.at(5, 5), glm::vec4(1, 0, 0, 1));
  // Viewports count from the top while GL counts from the bottom. A missed flip would put the red
  // inset in this corner.
  EXPECT_NE(img.at(kW - 5, kH - 5), glm::vec4(1, 0, 0, 1));
}

TEST_F(GlRenderer, CastersShadowTheGroundBelowThem) {
  FrameDesc f = baseFrame();
  f.cameras[0] = Camera::lookAt({0, 6, 10}, {0, 0, 0});
  // Light from straight above puts the shadow directly under the blocker, so no slant has to be
  // worked out.
  f.sun.direction = {0, -1, 0};  // straight down
  f.sun.shadows = true;
  f.sun.shadowSamples = 4;
  f.sun.shadowStrength = 1.0f;
  MeshDraw ground;
  ground.mesh = box_;
  ground.material.color = {0.8f, 0.8f, 0.8f, 1};
  ground.model = glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {30, 1, 30});
  MeshDraw blocker = ground;
  blocker.model = glm::scale(glm::translate(glm::mat4(1.0f), {0, 3, 0}), {3, 0.5f, 3});
  f.meshes = {ground, blocker};
  renderer_->render(f);
  const Image shadowed = renderer_->readPixels();
  // The same view without the blocker is the reference, so the difference at the probe pixel is
  // the shadow alone.
  f.meshes = {ground};
  renderer_->render(f);
  const Image open = renderer_->readPixels();
  // The ground straight below the blocker: find it by projecting the origin.
  const glm::mat4 vp = f.cameras[0].proj(float(kW) / kH) * f.cameras[0].view();
  // The probe point is (1, 0, 1), inside the blocker's footprint, which reaches 1.5 from the
  // centre in x and z.
  const glm::vec4 c = vp * glm::vec4(1.0f, 0.0f, 1.0f, 1.0f);
  // Dividing by w gives -1 to 1, which is mapped to 0 to 320. The line for y is flipped because
  // image rows run downwards.
  const int px = int((c.x / c.w * 0.5f + 0.5f) * kW);
  const int py = int((0.5f - c.y / c.w * 0.5f) * kH);
  EXPECT_LT(shadowed.at(px, py).r + 0.15f, open.at(px, py).r) << "shadow under the blocker";
  EXPECT_GT(open.at(px, py).r, 0.5f) << "sunlit ground is bright";
}

TEST_F(GlRenderer, PipelinedShadowsTrailByOneFrame) {
  FrameDesc f = baseFrame();
  f.cameras[0] = Camera::lookAt({0, 6, 10}, {0, 0, 0});
  f.sun.direction = {0, -1, 0};
  f.sun.shadows = true;
  f.sun.shadowStrength = 1.0f;
  f.sun.pipelinedShadows = true;
  MeshDraw ground;
  ground.mesh = box_;
  ground.material.color = {0.8f, 0.8f, 0.8f, 1};
  ground.castsShadow = false;
  ground.model = glm::scale(glm::translate(glm::mat4(1.0f), {0, -0.5f, 0}), {30, 1, 30});
  MeshDraw blocker = ground;
  // The blocker was copied from the ground, which casts no shadow, so casting has to be switched
  // back on.
  blocker.castsShadow = true;
  blocker.model = glm::scale(glm::translate(glm::mat4(1.0f), {-3, 3, 0}), {2, 0.5f, 2});
  const glm::mat4 vp = f.cameras[0].proj(float(kW) / kH) * f.cameras[0].view();
  // Reads back the latest frame, so each call describes the render just before it. The points
  // compared, x = -3 and x = 3, mirror each other about the camera and look equally bright when
  // neither is shaded.
  auto brightnessBelow = [&](float x) {
    const glm::vec4 c = vp * glm::vec4(x, 0.0f, 0.0f, 1.0f);
    const Image img = renderer_->readPixels();
    return img.at(int((c.x / c.w * 0.5f + 0.5f) * kW), int((0.5f - c.y / c.w * 0.5f) * kH)).r;
  };
  f.meshes = {ground, blocker};
  renderer_->render(f);
  // The second render is needed: a pipelined frame uses the shadows of the frame before, so the
  // first one cannot show this blocker's shadow yet.
  renderer_->render(f);
  const float lit = brightnessBelow(3.0f);
  EXPECT_LT(brightnessBelow(-3.0f) + 0.15f, lit) << "a still caster's shadow is in place";
  // Move the blocker: for one frame its shadow stays where it was.
  f.meshes[1].model = glm::scale(glm::translate(glm::mat4(1.0f), {3, 3, 0}), {2, 0.5f, 2});
  renderer_->render(f);
  EXPECT_LT(brightnessBelow(-3.0f) + 0.15f, lit);
  // One more frame with nothing moved lets the shadow catch up: it now lies at x = 3, and the old
  // place is as bright as lit ground again.
  renderer_->render(f);
  EXPECT_LT(brightnessBelow(3.0f) + 0.15f, lit);
  EXPECT_NEAR(brightnessBelow(-3.0f), lit, 0.05f);
}

TEST_F(GlRenderer, IdenticalPropsAreInstancedAndOffscreenOnesCulled) {
  FrameDesc f = baseFrame();
  // A 10 x 10 grid from x = -4.5 to 4.5 and y = -2 to 2.5, well inside the view. Mesh and material
  // are the same throughout, which is what allows a single instanced draw.
  for (int i = 0; i < 100; ++i) {
    f.meshes.push_back(
        unlit({0.2f, 0.6f, 0.2f, 1},
              glm::scale(glm::translate(glm::mat4(1.0f), {float(i % 10) - 4.5f, float(i / 10) * 0.5f - 2.0f, 0}),
                         glm::vec3(0.3f))));
  }
  // These sit at z = 20 to 39, behind the camera at z = 10 that looks towards the origin, so they
  // must be counted as culled and not as instances.
  for (int i = 0; i < 20; ++i)
    f.meshes.push_back(unlit({1, 0, 0, 1}, glm::translate(glm::mat4(1.0f), {0, 0, 20.0f + float(i)})));
  renderer_->render(f);
  const FrameStats s = renderer_->stats();
  EXPECT_EQ(s.instances, 100);
  EXPECT_EQ(s.culled, 20);
  EXPECT_LE(s.drawCalls, 3);  // one instanced draw for the boxes, the sky
}

TEST_F(GlRenderer, BillboardsAndTransparentMeshesBlend) {
  FrameDesc f = baseFrame();
  Billboard b;
  b.position = {0, 0, 0};
  b.size = 3.0f;
  b.color = {1, 0, 0, 1};
  f.billboards.push_back(b);
  f.meshes.push_back(unlit({0, 0, 1, 0.5f}, glm::scale(glm::translate(glm::mat4(1.0f), {3, 0, 0}), glm::vec3(2.0f))));
  renderer_->render(f);
  const Image img = renderer_->readPixels();
  const glm::vec4 centre = img.at(kW / 2, kH / 2);
  EXPECT_GT(centre.r, 0.9f);
  EXPECT_LT(centre.g, 0.1f);
  const glm::mat4 vp = f.cameras[0].proj(float(kW) / kH) * f.cameras[0].view();
  const glm::vec4 c = vp * glm::vec4(3, 0, 0, 1);
  const glm::vec4 glass = img.at(int((c.x / c.w * 0.5f + 0.5f) * kW), kH / 2);
  EXPECT_GT(glass.b, 0.6f);
  // The sky behind has a red of about 0.7 near the horizon, so half of it, about 0.35, should
  // remain; an opaque blue box would leave none.
  EXPECT_GT(glass.r, 0.2f) << "the sky shows through the half-transparent box";
}

TEST_F(GlRenderer, ScreenshotWritesAPngOfTheFrame) {
  FrameDesc f = baseFrame();
  renderer_->render(f);
  const sltest::TempDir tmp("sl-glshot");
  const auto file = tmp / "frame.png";
  ASSERT_TRUE(renderer_->screenshot(file));
  std::ifstream in(file, std::ios::binary);
  // Enough for the PNG signature (8 bytes), the length and type of the first chunk (8), then width
  // and height (4 each).
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), 24);
  EXPECT_EQ(head[1], 'P');
  // PNG stores numbers with the high byte first: 320 arrives as 0, 0, 1, 64, and 1 · 256 + 64
  // gives 320.
  const int w = (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19];
  const int h = (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23];
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  std::filesystem::remove(file);
}

}  // namespace

namespace {

TEST(Window, TogglesDesktopFullscreenAndReportsSizes) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  WindowConfig wc;
  wc.width = 200;
  wc.height = 120;
  wc.hidden = true;
  wc.msaa = 0;
  auto w = Window::create(wc);
  if (!w) GTEST_SKIP() << "no OpenGL 3.3 window";
  EXPECT_EQ(w->size(), glm::ivec2(200, 120));
  // On a high-density display the drawable can have more pixels than the window has units, so only
  // a lower limit holds.
  EXPECT_GE(w->drawableSize().x, 200);
  EXPECT_NE(w->sdlWindow(), nullptr);
  EXPECT_FALSE(w->isFullscreen());
  w->toggleFullscreen();
  EXPECT_TRUE(w->isFullscreen());
  w->toggleFullscreen();
  EXPECT_FALSE(w->isFullscreen());
  w->swap();
}

}  // namespace
