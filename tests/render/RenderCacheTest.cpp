// The launch cache: entries come back exactly as stored, and anything short, damaged, foreign
// or stale is made again rather than trusted. The glyph atlas and the shader programs use it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/TempAssets.hpp"
#include "platform/render/Font.hpp"
#include "platform/render/GLRenderer.hpp"
#include "platform/render/RenderCache.hpp"
#include "platform/render/Window.hpp"

namespace fs = std::filesystem;
namespace cache = sl::gfx::cache;

namespace {
/// A private cache folder for one test; the cache is off again afterwards.
struct CacheFolder {
  // The cache folder is a global setting, so two of these must not overlap. The constructor body
  // runs once dir exists, and the destructor turns the cache off before dir is destroyed.
  CacheFolder() { cache::setFolder(dir.root() / "cache"); }
  ~CacheFolder() { cache::setFolder({}); }
  // Finds the single entry whose file name starts with prefix. EXPECT is used because ASSERT
  // cannot return from a function with a result; on a miss the caller gets an empty path and the
  // test is already marked as failed.
  fs::path only(const std::string& prefix) const {
    fs::path found;
    int n = 0;
    for (auto& e : fs::directory_iterator(dir.root() / "cache"))
      if (e.path().filename().string().rfind(prefix, 0) == 0) {
        found = e.path();
        ++n;
      }
    EXPECT_EQ(n, 1) << prefix;
    return found;
  }
  // The folder may not exist yet, and iterating over a missing one would throw, so that case
  // counts as 0.
  std::size_t count() const {
    auto d = dir.root() / "cache";
    return fs::exists(d) ? std::size_t(std::distance(fs::directory_iterator(d), fs::directory_iterator())) : 0;
  }
  sltest::TempAssets dir;
};

std::vector<std::uint8_t> bytes(const fs::path& p) {
  // Stream buffer iterators take the raw bytes; ordinary formatted reading would skip those that
  // look like spaces.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write(const fs::path& p, const std::vector<std::uint8_t>& b) {
  // Truncating makes a shortened entry really shorter on disk. The stream is a temporary and
  // closes at the end of the statement, so the next load sees the bytes.
  std::ofstream(p, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}
}  // namespace

TEST(RenderCache, AnEntryComesBackOnlyUnderItsOwnKind) {
  CacheFolder c;
  // The zero in the middle would cut the payload short if it were handled as a C string.
  const std::vector<std::uint8_t> payload{1, 2, 3, 250, 0, 7};
  EXPECT_FALSE(cache::load("thing", 42)) << "nothing stored yet";
  cache::store("thing", 42, payload);
  EXPECT_EQ(cache::load("thing", 42), payload);
  // Name and number together identify an entry, so a mismatch in either is a miss.
  EXPECT_FALSE(cache::load("thing", 43));
  EXPECT_FALSE(cache::load("other", 42));
  cache::store("thing", 42, {9});
  EXPECT_EQ(cache::load("thing", 42), (std::vector<std::uint8_t>{9})) << "a new store replaces the old";
  EXPECT_EQ(c.count(), 1u) << "no temporary files left behind";
}

TEST(RenderCache, DamagedEntriesAreNeverTrusted) {
  // Each spoil edits the whole file image in place. The offsets follow the entry's layout: a 24
  // byte header, with the format mark up to byte 7, the key from byte 8 and the size ending at
  // byte 23, then the payload and an 8 byte checksum. Byte 30 is therefore the seventh payload
  // byte.
  struct Case { const char* name; void (*spoil)(std::vector<std::uint8_t>&); };
  const Case cases[] = {
      {"a payload byte flipped", [](std::vector<std::uint8_t>& b) { b[30] ^= 0x40; }},
      {"cut short", [](std::vector<std::uint8_t>& b) { b.resize(b.size() - 3); }},
      {"cut in the header", [](std::vector<std::uint8_t>& b) { b.resize(10); }},
      {"empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
      {"another format", [](std::vector<std::uint8_t>& b) { b[7] = '9'; }},
      {"someone else's key", [](std::vector<std::uint8_t>& b) { b[8] ^= 1; }},
      {"a huge size", [](std::vector<std::uint8_t>& b) { b[23] = 0x7f; }},
      {"bytes after the end", [](std::vector<std::uint8_t>& b) { b.push_back(0); }},
  };
  for (const auto& k : cases) {
    // A new folder each round, so only finds exactly one entry and no damage carries over.
    CacheFolder c;
    // 64 bytes are enough for the offsets above to land where their names say: the file is 24 + 64
    // + 8 = 96 bytes long.
    std::vector<std::uint8_t> payload(64);
    for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = std::uint8_t(i * 7);
    cache::store("thing", 5, payload);
    fs::path file = c.only("thing");
    auto b = bytes(file);
    k.spoil(b);
    // Written back under the same name, so the load finds the file and has to judge it by its
    // contents.
    write(file, b);
    EXPECT_FALSE(cache::load("thing", 5)) << k.name;
  }
}

TEST(RenderCache, OffWithoutAFolder) {
  cache::setFolder({});
  cache::store("thing", 1, {1});
  EXPECT_FALSE(cache::load("thing", 1));
  int made = 0;
  // With no folder set, the maker's image must still reach the caller; the cache can save work but
  // is not required.
  auto img = cache::image("img", 1, 0, 0, [&] { ++made; return sl::gfx::Image::filled(2, 2, glm::vec4(1)); });
  EXPECT_EQ(made, 1);
  EXPECT_EQ(img.width, 2);
}

TEST(RenderCache, ImagesAreMadeOnceAndCheckedForSize) {
  CacheFolder c;
  int made = 0;
  auto make = [&] {
    ++made;
    auto img = sl::gfx::Image::filled(4, 2, glm::vec4(0.2f, 0.4f, 0.6f, 1));
    // One odd pixel in the last place would reveal swapped axes or a shifted read, which a uniform
    // image would hide.
    img.set(3, 1, {1, 0, 0, 1});
    return img;
  };
  // Passing 0 for width and height accepts any size: the 4 by 2 entry is returned for it below,
  // while asking for 8 by 8 is refused.
  auto first = cache::image("img", 7, 0, 0, make);
  auto second = cache::image("img", 7, 0, 0, make);
  EXPECT_EQ(made, 1) << "the second comes from the cache";
  EXPECT_EQ(second.width, 4);
  EXPECT_EQ(second.rgba, first.rgba);
  EXPECT_FALSE(cache::loadImage("img", 7, 8, 8)) << "an entry of another size is not the one wanted";
}

TEST(RenderCache, GlyphAtlasFromTheCacheEqualsAFreshOneAndADamagedOneIsRemade) {
  if (!fs::exists(sl::gfx::kDejaVuSans)) GTEST_SKIP() << "no DejaVu font";
  sl::gfx::FontAtlas fresh;
  {
    // Must be built before CacheFolder below turns the cache on, so the reference atlas owes
    // nothing to a stored entry.
    sl::gfx::Font uncached(sl::gfx::kDejaVuSans);
    fresh = uncached.atlas();
  }
  // Guards the comparisons that follow, since two empty atlases would also be equal.
  ASSERT_GT(fresh.glyphs.size(), 100u);
  CacheFolder c;
  auto same = [&](const sl::gfx::FontAtlas& a) {
    if (a.width != fresh.width || a.height != fresh.height || a.pixels != fresh.pixels) return false;
    if (a.glyphs.size() != fresh.glyphs.size()) return false;
    // Equal counts were checked first, so finding each fresh glyph in the other map proves that
    // both hold the same set.
    for (auto& [cp, g] : fresh.glyphs) {
      auto it = a.glyphs.find(cp);
      if (it == a.glyphs.end() || it->second.uv0 != g.uv0 || it->second.uv1 != g.uv1 || it->second.size != g.size ||
          it->second.offset != g.offset)
        return false;
    }
    return a.basePx == fresh.basePx && a.spreadPx == fresh.spreadPx;
  };
  {
    // The folder is still empty, so this font has to build its atlas and leaves the entry that the
    // next one reads.
    sl::gfx::Font first(sl::gfx::kDejaVuSans);
    EXPECT_TRUE(same(first.atlas())) << "made and stored";
  }
  fs::path file = c.only("glyphs");
  {
    sl::gfx::Font second(sl::gfx::kDejaVuSans);
    EXPECT_TRUE(same(second.atlas())) << "read back";
  }
  auto b = bytes(file);
  // The checksum is left as it was, so the changed byte no longer agrees with it.
  b[b.size() / 2] ^= 0xff;
  write(file, b);
  {
    sl::gfx::Font third(sl::gfx::kDejaVuSans);
    EXPECT_TRUE(same(third.atlas())) << "a damaged entry is made again";
  }
  // Takes the key from the file name: 7 characters are skipped, the six of "glyphs" and one
  // separator, and the rest is read as hexadecimal, so 1f would mean key 31. The load succeeds
  // only if the third font replaced the damaged entry.
  EXPECT_TRUE(cache::load("glyphs", std::stoull(file.stem().string().substr(7), nullptr, 16)))
      << "and stored sound again";
}

TEST(RenderCache, ShaderProgramsFromTheCacheDrawTheSamePicture) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
  CacheFolder c;
  sl::gfx::WindowConfig wc;
  wc.width = 160;
  wc.height = 90;
  wc.hidden = true;
  wc.vsync = false;
  wc.msaa = 0;
  // Each call creates its own window and renderer, so the second picture has to obtain its
  // programs again instead of reusing live ones. An empty image reports that no window or renderer
  // could be made.
  auto picture = [&] {
    auto window = sl::gfx::Window::create(wc);
    if (!window) return sl::gfx::Image{};
    auto renderer = sl::gfx::GLRenderer::create(*window);
    if (!renderer) return sl::gfx::Image{};
    sl::gfx::FrameDesc f;
    f.viewport = {wc.width, wc.height};
    sl::gfx::Camera cam;
    f.cameras.push_back(cam);
    renderer->render(f);
    return renderer->readPixels();
  };
  auto first = picture();
  if (first.rgba.empty()) GTEST_SKIP() << "no OpenGL 3.3 window";
  std::size_t stored = 0;
  // The comparison adds 1 for each file name that starts with "program".
  for (auto& e : fs::directory_iterator(c.dir.root() / "cache")) stored += e.path().filename().string().rfind("program", 0) == 0;
  if (stored == 0) GTEST_SKIP() << "this driver gives out no program binaries";
  // One program's binary spoiled behind a sound entry (the driver must refuse it, and it is
  // compiled again) and another's entry damaged (the cache refuses it); the rest load.
  int spoiled = 0;
  for (auto& e : fs::directory_iterator(c.dir.root() / "cache")) {
    if (e.path().filename().string().rfind("program", 0) != 0) continue;
    auto b = bytes(e.path());
    if (spoiled == 0) {
      // The payload lies between the 24 byte header and the 8 byte checksum. A file of 1000 bytes
      // has 968 payload bytes, from 24 to 991, and its checksum starts at 992.
      const std::size_t header = 24, size = b.size() - header - 8;
      // Leaves the first 8 payload bytes as they are and changes every sixteenth byte after them.
      for (std::size_t i = header + 8; i < header + size; i += 16) b[i] ^= 0x5a;
      // A matching checksum makes the cache accept the entry, so the damage gets as far as the
      // driver. Without it this case would only repeat the other one.
      const std::uint64_t sum = cache::Hasher().bytes(b.data() + header, size).done();
      std::memcpy(b.data() + header + size, &sum, 8);
    } else {
      b[b.size() / 2] ^= 0x5a;
    }
    // Overwrites a file that already exists, so the folder gains no names while it is being
    // iterated.
    write(e.path(), b);
    if (++spoiled == 2) break;
  }
  auto second = picture();
  // Compares every byte, so a program that was lost or loaded wrongly shows up as soon as it
  // changes a pixel.
  EXPECT_EQ(second.rgba, first.rgba);
}

TEST(RenderCache, OnlyTheMostRecentBuildsKeepAFolder) {
  sltest::TempAssets root;
  const auto base = root.root() / "cache";
  fs::create_directories(base);
  const auto now = fs::file_time_type::clock::now();
  for (int i = 0; i < 6; ++i) {  // builds used 1 to 6 hours ago, "build-0" the latest
    auto d = base / ("build-" + std::to_string(i));
    fs::create_directories(d);
    std::ofstream(d / "entry.bin") << "x";
    // Set after the entry is written, because creating a file inside the folder moves the folder's
    // own time to the present.
    fs::last_write_time(d, now - std::chrono::hours(i + 1));
  }
  fs::create_directories(base / "notes");  // not ours: left alone
  // The limit of 3 includes the current build's folder, which leaves room for the two most recent
  // others, build-0 and build-1.
  cache::useBuildFolder(base, 3);
  EXPECT_EQ(cache::folder().parent_path(), base);
  EXPECT_TRUE(fs::is_directory(cache::folder())) << "this build's own folder";
  EXPECT_TRUE(fs::exists(base / "build-0"));
  EXPECT_TRUE(fs::exists(base / "build-1"));
  for (int i = 2; i < 6; ++i) EXPECT_FALSE(fs::exists(base / ("build-" + std::to_string(i)))) << i;
  EXPECT_TRUE(fs::exists(base / "notes"));
  // The chosen folder must also be in use, not merely created.
  cache::store("thing", 1, {4});
  EXPECT_EQ(cache::load("thing", 1), (std::vector<std::uint8_t>{4}));
  // No CacheFolder guards this test, so the cache is turned off by hand before later tests run.
  cache::setFolder({});
}
