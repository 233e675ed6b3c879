// Procedural textures and the icon atlas: no GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/render/Icons.hpp"
#include "platform/render/Image.hpp"
#include "platform/render/Meshes.hpp"
#include "platform/render/Renderer.hpp"
#include "support/TempDir.hpp"

namespace {

using namespace sl::gfx;

// Exercises the procedural textures, the icon atlas and the null renderer on the CPU, without a
// window. Texture and icon tests build an image and read single pixels back with at, so
// expectations are stated in pixel positions and colours. Two parameterised suites repeat one
// check over a list: the tiling suite over texture makers, the icon suite over the values of the
// Icon enum. The null renderer is driven through the calls a real one would get, with testMesh as
// its valid input and an empty mesh as the refused one.
MeshData testMesh() {
  return mesh::box({1, 1, 1});
}

// Alpha is dropped, so two pixels that differ only in opacity count as equal.
float diff(const glm::vec4& a, const glm::vec4& b) {
  return glm::length(glm::vec3(a - b));
}

TEST(Textures, CheckerAlternatesCells) {
  // 64 pixels over 4 cells makes cells 16 wide. The probes sit at cell centres, clear of the
  // borders: (8, 8) is the first cell, (24, 8) its right neighbour, and (24, 24) the diagonal one,
  // which returns to the first colour.
  const Image img = texture::checker(64, 4, {1, 1, 1, 1}, {0, 0, 0, 1});
  EXPECT_EQ(img.at(8, 8), glm::vec4(1, 1, 1, 1));
  EXPECT_EQ(img.at(24, 8), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(img.at(24, 24), glm::vec4(1, 1, 1, 1));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// Storing a maker rather than an image puts off the work until the test runs.
struct Tiling {
  std::string name;
  std::function<Image()> make;
};

class TileCase : public ::testing::TestWithParam<Tiling> {};

// Tileable means the last column continues into the first as smoothly as any neighbours do.
TEST_P(TileCase, WrapsWithoutASeam) {
  const Image img = GetParam().make();
  // Both sums run over the same rows, so they compare directly: seam is the step across the wrap,
  // inner an ordinary step between the two middle columns.
  float seam = 0.0f, inner = 0.0f;
  for (int y = 0; y < img.height; ++y) {
    seam += diff(img.at(img.width - 1, y), img.at(0, y));
    inner += diff(img.at(img.width / 2, y), img.at(img.width / 2 + 1, y));
  }
  // The second term allows 0.05 per row, 3.2 in all for 64 rows. Without it, a texture whose
  // middle columns happen to match would have an inner sum of 0 and could not pass.
  EXPECT_LT(seam, inner * 3.0f + 0.05f * float(img.height));
}

INSTANTIATE_TEST_SUITE_P(
    Procedural, TileCase,
    ::testing::Values(Tiling{"noise",
                             [] {
                               return texture::noise(64, {0, 0, 0, 1}, {1, 1, 1, 1}, 4, 3);
                             }},
                      Tiling{"dirt", [] { return texture::dirt(64, 7); }},
                      Tiling{"grass", [] { return texture::grass(64, 11); }},
                      Tiling{"strata",
                             [] {
                               return texture::strata(64, {0.5f, 0.3f, 0.2f, 1}, {0.3f, 0.2f, 0.1f, 1});
                             }},
                      Tiling{"diagonal_stripes",
                             [] {
                               return texture::stripes(64, 4, {1, 0, 0, 1}, {1, 1, 1, 1}, 45);
                             }}),
    [](const auto& info) { return info.param.name; });

TEST(Textures, StripesHaveBothColours) {
  const Image img = texture::stripes(64, 4, {1, 0, 0, 1}, {1, 1, 1, 1});
  // Green tells the colours apart: it is 0 in red and 1 in white. Blended edge pixels between the
  // thresholds count as neither, and up to 22 of the 64 may be such.
  int red = 0, white = 0;
  for (int x = 0; x < 64; ++x) {
    const glm::vec4 c = img.at(x, 10);
    if (c.g < 0.1f) ++red;
    if (c.g > 0.9f) ++white;
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
}

TEST(Textures, PngIsWritten) {
  const sltest::TempDir tmp("sl-png");
  const auto file = tmp / "texture.png";
  ASSERT_TRUE(writePng(texture::checker(16, 2, {1, 0, 0, 1}, {0, 0, 1, 1}), file));
  std::ifstream in(file, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG starts with one non-text byte followed by the letters PNG, hence the offset of 1. The
  // buffer starts zeroed, so a short read fails the comparison.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::filesystem::remove(file);
  // An image without pixels must be reported through the return value.
  EXPECT_FALSE(writePng(Image{}, file));
}

// The parameter is an int because Range counts integers; the test casts it back to Icon. Range
// leaves out its end, so Count itself is not tested.
class IconCase : public ::testing::TestWithParam<int> {};

TEST_P(IconCase, HasAShapeInsideItsCell) {
  const IconAtlas atlas = buildIconAtlas(48);
  const auto icon = static_cast<Icon>(GetParam());
  const glm::vec4 r = atlas.uvRect(icon);
  // Turns the cell's uv origin back into pixels. Rounding matters because a product such as
  // 95.99999 must give 96, where a plain cast would give 95 and shift the whole cell.
  const int x0 = int(std::lround(r.x * float(atlas.image.width)));
  const int y0 = int(std::lround(r.y * float(atlas.image.height)));
  int inside = 0;
  for (int y = 0; y < atlas.cell; ++y)
    for (int x = 0; x < atlas.cell; ++x)
      if (atlas.image.at(x0 + x, y0 + y).r > 0.5f) ++inside;
  // With a 48 pixel cell the total is 2304, so an icon must cover more than 115 pixels and fewer
  // than 1728.
  const int total = atlas.cell * atlas.cell;
  EXPECT_GT(inside, total / 20) << "icon " << GetParam() << " is nearly empty";
  EXPECT_LT(inside, total * 3 / 4) << "icon " << GetParam() << " floods its cell";
  // The glow margin keeps the cell's corners clear.
  EXPECT_LT(atlas.image.at(x0, y0).r, 0.5f);
  EXPECT_LT(atlas.image.at(x0 + atlas.cell - 1, y0 + atlas.cell - 1).r, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(All, IconCase, ::testing::Range(0, static_cast<int>(Icon::Count)));

TEST(Icons, ShapesAreWhereTheyShouldBe) {
  // Distances are signed: negative inside the shape, positive outside. The origin is the icon's
  // centre and y grows upward, as the star's top point and the up arrow show.
  EXPECT_LT(iconDistance(Icon::Star, 0.0f, 0.0f), 0.0f);
  EXPECT_GT(iconDistance(Icon::Star, 0.9f, 0.9f), 0.0f);
  EXPECT_LT(iconDistance(Icon::Star, 0.0f, 0.9f), 0.0f);        // the top point
  EXPECT_LT(iconDistance(Icon::Coin, 0.0f, 0.0f, true), 0.0f);  // the embossed star
  EXPECT_GT(iconDistance(Icon::Pause, 0.0f, 0.0f), 0.0f);       // the gap between bars
  EXPECT_LT(iconDistance(Icon::ArrowRight, 0.6f, 0.0f), 0.0f);
  EXPECT_GT(iconDistance(Icon::ArrowRight, -0.6f, 0.5f), 0.0f);
  EXPECT_LT(iconDistance(Icon::ArrowLeft, -0.6f, 0.0f), 0.0f);
  EXPECT_LT(iconDistance(Icon::ArrowUp, 0.0f, 0.6f), 0.0f);
  EXPECT_LT(iconDistance(Icon::ArrowDown, 0.0f, -0.6f), 0.0f);
  EXPECT_GT(iconDistance(Icon::Gear, 0.0f, 0.0f), 0.0f);    // the hole
  EXPECT_GT(iconDistance(Icon::Lock, 0.0f, -0.22f), 0.0f);  // the keyhole
}

TEST(NullRenderer, HandsOutIdsAndDrawsNothing) {
  NullRenderer r;
  const MeshId a = r.createMesh(testMesh());
  const MeshId b = r.createMesh(testMesh());
  EXPECT_TRUE(a);
  EXPECT_NE(a, b);
  EXPECT_FALSE(r.createMesh(MeshData{}));
  EXPECT_TRUE(r.updateMesh(a, testMesh()));
  // Two meshes exist at this point, so 999 stands for an id that was not handed out.
  EXPECT_FALSE(r.updateMesh(MeshId{999}, testMesh()));
  const std::uint8_t px[4] = {255, 0, 0, 255};
  EXPECT_TRUE(r.createTexture(1, 1, px));
  EXPECT_FALSE(r.createTexture(0, 0, nullptr));
  FrameDesc f;
  f.ui.add(UiRect{});
  r.render(f);
  r.render(f);
  // The frame count adds up over both renders, while the element count describes one frame: the
  // same single rectangle drawn twice leaves it at 1, not 2.
  EXPECT_EQ(r.framesRendered(), 2u);
  EXPECT_EQ(r.stats().uiElements, 1);
  const sltest::TempDir tmp("sl-shot");
  // With nothing drawn there are no pixels to hand back, so the screenshot reports failure and the
  // read gives an empty image.
  EXPECT_FALSE(r.screenshot(tmp / "never.png"));
  EXPECT_TRUE(r.readPixels().rgba.empty());
}

}  // namespace
