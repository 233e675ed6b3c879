// The look-book scene rendered in a real window (Xvfb with Mesa under ./test.sh): known
// pixels carry the sky, the ground and a UI button, and a hidden panel leaves no trace.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

namespace {

struct Rgb {
  int r, g, b;
};

class Screenshot {
 public:
  explicit Screenshot(const std::filesystem::path& png) {
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    if (data) pixels.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
  }
  Rgb at(int x, int y) const {
    size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  int w = 0, h = 0;
  std::vector<unsigned char> pixels;
};

// Each shot gets its own folder (picture and data), so the tests can run side by side.
class ShotFolder {
 public:
  ShotFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "sl-display-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
  }
  ~ShotFolder() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

std::filesystem::path shoot(const ShotFolder& folder, const std::string& size, const std::string& name) {
  EXPECT_FALSE(folder.dir().empty()) << "no temporary folder";
  auto png = folder.dir() / name;
  std::string cmd = std::string(SL_GAME_BINARY) + " --scene Showcase --frames 30 --size " + size +
                    " --data-dir " + (folder.dir() / "data").string() + " --screenshot " + png.string() +
                    " 2>/dev/null";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << cmd;
  return png;
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

}  // namespace

TEST(ShowcaseScreenshot, SkyGroundButtonAndNoHiddenPanel) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
  ShotFolder folder;
  Screenshot s(shoot(folder, "1280x720", "showcase.png"));
  ASSERT_EQ(s.w, 1280);
  ASSERT_EQ(s.h, 720);
  Rgb sky = s.at(640, 6);
  EXPECT_GT(sky.b, sky.r + 40) << "blue sky at the top";
  EXPECT_GT(sky.b, 150);
  Rgb ground = s.at(300, 650);
  EXPECT_GT(ground.r, ground.b + 60) << "orange dirt at the bottom";
  Rgb play = s.at(1060, 392);  // the PLAY button, away from its label
  EXPECT_GT(play.g, play.r + 60) << "the green primary button";
  EXPECT_GT(play.g, play.b + 40);
  // The hidden red panel sits at the canvas centre; it must not be drawn there.
  Rgb centre = s.at(640, 360);
  EXPECT_FALSE(centre.r > 200 && centre.g < 110 && centre.b < 110) << "hidden panel drawn";
}

TEST(ShowcaseScreenshot, PhoneShapedWindowKeepsCornersAnchored) {
  if (!haveDisplay()) GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
  ShotFolder folder;
  Screenshot s(shoot(folder, "2400x1080", "showcase-phone.png"));
  ASSERT_EQ(s.w, 2400);
  ASSERT_EQ(s.h, 1080);
  // The pause button (top-left corner, light grey) and the panel (right edge, dark navy).
  Rgb pause = s.at(60, 60);
  EXPECT_GT(pause.r, 180);
  EXPECT_GT(pause.g, 180);
  Rgb panel = s.at(2400 - 200, 1080 - 60);
  EXPECT_LT(panel.r, 80);
  EXPECT_GT(panel.b, panel.r);
}
