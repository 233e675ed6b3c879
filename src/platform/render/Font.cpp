/*
 * Turns UTF-8 text into line breaks, sizes and glyph quads, and packs the font's signed-distance
 * bitmaps into one atlas. Text passes through decodeUtf8, is split into lines of supported code
 * points, and measure and layout then use the same lines and advances, so their sizes agree. The
 * constructor fills the glyph table, which is only read afterwards. The atlas is made on first
 * request, from the cache or by rasterising. If the font cannot be used, metrics become fixed
 * fractions of the pixel size and layout returns a size but no quads.
 */
#include "platform/render/Font.hpp"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/core/Log.hpp"
#include "platform/render/LaunchClock.hpp"
#include "platform/render/RenderCache.hpp"

namespace sl::gfx {
namespace {

// The characters the game can show: ASCII, Latin-1 and the few symbols menus use.
std::vector<std::uint32_t> charset() {
  // The order matters: atlasKey hashes these code points in sequence. The gap from 127 to 159
  // leaves out control codes.
  std::vector<std::uint32_t> set;
  for (std::uint32_t c = 32; c < 127; ++c) set.push_back(c);
  for (std::uint32_t c = 160; c < 256; ++c) set.push_back(c);
  for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u,
                          0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x221Eu, 0xFFFDu}) {
    set.push_back(c);
  }
  return set;
}

// Both values are part of the atlas cache key, so changing one leads to a fresh atlas.
constexpr float kBasePx = 48.0f;
constexpr int kSpread = 6;

}  // namespace

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the number of continuation bytes: 0xE2 >> 4 is 0xE, so two
    // follow. A stray continuation byte such as 0x82 matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the string is rejected here, before the loop below could
    // read past it.
    if (extra < 0 || (extra > 0 && i + std::size_t(extra) >= s.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1Fu) : extra == 2 ? (c & 0x0Fu) : (c & 0x07u);
    bool bad = false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((d & 0xC0) != 0x80) {
        bad = true;
        break;
      }
      // Each continuation byte adds six bits. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC, the euro
      // sign.
      cp = (cp << 6) | (d & 0x3Fu);
    }
    if (bad) {
      out.push_back(0xFFFD);
      // Skipping just the lead byte lets the bytes after it decode on their own: E2 41 42 gives
      // U+FFFD, 'A', 'B'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes through info, so they must stay unchanged for as
  // long as the font is used.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
  int ascent = 0, descent = 0, lineGap = 0, capTop = 0;
  float unitsPerPx1 = 0.0f;  // font units -> px at sizePx = 1
  struct Entry {
    int glyph = 0;
    int advance = 0;
  };
  std::unordered_map<std::uint32_t, Entry> glyphs;  // supported set only
  // Mutable, with the atlas, so that a const Font can build it on demand.
  mutable std::once_flag atlasOnce;
  mutable FontAtlas atlas;

  // The constructor clears ok when '?' has no glyph, so with ok set the result is sure to be a key
  // of glyphs.
  std::uint32_t resolve(std::uint32_t cp) const { return glyphs.count(cp) ? cp : std::uint32_t('?'); }

  // Both code points must come from resolve or be a space, or glyphs.at throws. A next of 0 marks
  // the end of the line and adds no kerning.
  float advancePx(std::uint32_t cp, std::uint32_t next, float size) const {
    if (!ok) return size * 0.56f;  // a plausible estimate keeps headless layout usable
    const Entry& e = glyphs.at(cp);
    float adv = float(e.advance);
    if (next) adv += float(stbtt_GetGlyphKernAdvance(&info, e.glyph, glyphs.at(next).glyph));
    return adv * unitsPerPx1 * size;
  }

  float lineWidth(const std::vector<std::uint32_t>& line, float size) const {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) w += advancePx(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
    return w;
  }

  // Splits into lines at '\n' and, with a wrap width, at the last space that fits.
  std::vector<std::vector<std::uint32_t>> lines(std::string_view text, float size, float wrap) const {
    // Starting with one line means empty text still counts as one, so lines.size() - 1 cannot wrap
    // around in measure and layout.
    std::vector<std::vector<std::uint32_t>> out(1);
    std::vector<std::uint32_t> word;
    auto flushWord = [&] {
      // An empty word comes from leading or repeated spaces, which therefore collapse when
      // wrapping.
      if (word.empty()) return;
      auto& line = out.back();
      if (wrap > 0.0f && !line.empty()) {
        // The joined line is measured afresh because kerning depends on neighbouring glyphs. With
        // the 0.56 estimate at size 10 and wrap 30, "aa bb" is 28 px and fits, while adding " c"
        // makes 39.2 px and starts a new line. A word wider than the wrap width is kept whole on
        // its own line.
        std::vector<std::uint32_t> trial = line;
        trial.push_back(' ');
        trial.insert(trial.end(), word.begin(), word.end());
        if (lineWidth(trial, size) > wrap) {
          // This can reallocate out, so the reference line must not be used after it.
          out.emplace_back(word);
        } else {
          line = std::move(trial);
        }
      } else {
        if (!line.empty()) line.push_back(' ');
        line.insert(line.end(), word.begin(), word.end());
      }
      word.clear();
    };
    for (std::uint32_t cp : decodeUtf8(text)) {
      if (cp == '\n') {
        flushWord();
        out.emplace_back();
      } else if (cp == ' ' && wrap > 0.0f) {
        flushWord();
      } else {
        word.push_back(resolve(cp));
      }
    }
    flushWord();
    return out;
  }

  // The atlas depends on the font file, the raster settings, the character set and the
  // rasteriser (this build of the program).
  std::uint64_t atlasKey() const {
    // Hashing the font's bytes keeps the regular and bold atlases apart, as both are stored under
    // the name "glyphs".
    cache::Hasher h;
    h.text("glyph atlas 1").value(cache::programIdentity()).value(kBasePx).value(kSpread);
    h.bytes(data.data(), data.size());
    for (std::uint32_t cp : charset()) h.value(cp);
    return h.done();
  }

  bool loadAtlas(std::uint64_t key) const {
    auto payload = cache::load("glyphs", key);
    if (!payload) return false;
    cache::Reader r(*payload);
    // Filled locally and moved into atlas only once the whole payload has been accepted, so a
    // rejected one leaves atlas empty for rasterise.
    FontAtlas a;
    std::uint32_t count = 0;
    if (!r.get(a.width) || !r.get(a.height) || !r.get(a.basePx) || !r.get(a.spreadPx) || !r.get(count)) return false;
    // Bounds the sizes before they are used to allocate; the largest atlas let through is 4096 *
    // 4096 bytes.
    if (a.width <= 0 || a.height <= 0 || a.width > 4096 || a.height > 4096 || count > 4096) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t cp = 0;
      FontAtlas::Glyph g;
      if (!r.get(cp) || !r.get(g)) return false;
      a.glyphs.emplace(cp, g);
    }
    a.pixels.resize(std::size_t(a.width) * std::size_t(a.height));
    if (r.left() != a.pixels.size() || !r.raw(a.pixels.data(), a.pixels.size())) return false;
    atlas = std::move(a);
    return true;
  }

  void storeAtlas(std::uint64_t key) const {
    cache::Writer w;
    // loadAtlas reads the fields in this same order, so the two must change together. The glyph
    // count goes first because the reader needs it to find where the pixels start.
    w.put(atlas.width).put(atlas.height).put(atlas.basePx).put(atlas.spreadPx).put(std::uint32_t(atlas.glyphs.size()));
    for (const auto& [cp, g] : atlas.glyphs) w.put(cp).put(g);
    w.raw(atlas.pixels.data(), atlas.pixels.size());
    cache::store("glyphs", key, w.out);
  }

  void buildAtlas() const {
    if (!ok) return;
    // Key 0 means no caching; without a cache folder the font's bytes are not hashed at all.
    const std::uint64_t key = cache::folder().empty() ? 0 : atlasKey();
    if (key && loadAtlas(key)) return;
    launch::Scope timing("glyph atlas");
    rasterise();
    if (key) storeAtlas(key);
  }

  void rasterise() const {
    atlas.basePx = kBasePx;
    atlas.spreadPx = float(kSpread);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBasePx);
    struct Bitmap {
      std::uint32_t cp;
      unsigned char* px;
      int w, h, xoff, yoff;
    };
    std::vector<Bitmap> bitmaps;
    for (const auto& [cp, e] : glyphs) {
      Bitmap b{cp, nullptr, 0, 0, 0, 0};
      // Value 128 lies on the outline and changes by 128 / 6, about 21.3, per pixel, so it reaches
      // 0 six pixels outside. A glyph with no outline, such as the space, gives a null bitmap; the
      // zeros set above then keep its size at 0.
      b.px =
          stbtt_GetGlyphSDF(&info, scale, e.glyph, kSpread, 128, 128.0f / float(kSpread), &b.w, &b.h, &b.xoff, &b.yoff);
      bitmaps.push_back(b);
    }
    // Similar heights share a shelf, which wastes less space. The code point breaks ties, so the
    // packing does not depend on the hash map's iteration order.
    std::sort(bitmaps.begin(), bitmaps.end(),
              [](const Bitmap& a, const Bitmap& b) { return a.h > b.h || (a.h == b.h && a.cp < b.cp); });
    // Shelf packing: tall glyphs first, rows left to right.
    atlas.width = 1024;
    // One empty texel is left around glyphs so that filtered sampling does not pick up a
    // neighbour.
    int x = 1, y = 1, shelf = 0;
    std::vector<glm::ivec2> at(bitmaps.size());
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
      if (x + bitmaps[i].w + 1 > atlas.width) {
        x = 1;
        y += shelf + 1;
        shelf = 0;
      }
      at[i] = {x, y};
      x += bitmaps[i].w + 1;
      shelf = std::max(shelf, bitmaps[i].h);
    }
    // Rounds up to a multiple of 4 and leaves at least one empty row below: 100 and 101 both give
    // 104.
    atlas.height = (y + shelf + 4) & ~3;
    atlas.pixels.assign(std::size_t(atlas.width) * std::size_t(atlas.height), 0);
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
      const Bitmap& b = bitmaps[i];
      FontAtlas::Glyph g;
      g.offset = {float(b.xoff), float(b.yoff)};
      g.size = {float(b.w), float(b.h)};
      g.uv0 = {float(at[i].x) / float(atlas.width), float(at[i].y) / float(atlas.height)};
      g.uv1 = {float(at[i].x + b.w) / float(atlas.width), float(at[i].y + b.h) / float(atlas.height)};
      for (int r = 0; r < b.h; ++r) {
        std::copy_n(b.px + r * b.w, b.w, atlas.pixels.begin() + std::ptrdiff_t((at[i].y + r) * atlas.width + at[i].x));
      }
      atlas.glyphs.emplace(b.cp, g);
      if (b.px) stbtt_FreeSDF(b.px, nullptr);
    }
  }
};

Font::Font(const std::filesystem::path& ttf) : impl_(std::make_unique<Impl>()) {
  std::ifstream in(ttf, std::ios::binary);
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The empty check must come first, since stb_truetype would read the buffer's header. A file
  // that failed to open also ends up here as empty data.
  if (impl_->data.empty() ||
      !stbtt_InitFont(&impl_->info, impl_->data.data(), stbtt_GetFontOffsetForIndex(impl_->data.data(), 0))) {
    log::warn("render: cannot load font ", ttf.string(), "; text sizes are estimates");
    return;
  }
  Impl& f = *impl_;
  f.ok = true;
  stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
  // The scale is 1 / (ascent - descent). With ascent 1500 and descent -500, an advance of 1000
  // units at size 20 is 10 px.
  f.unitsPerPx1 = stbtt_ScaleForPixelHeight(&f.info, 1.0f);
  int x0, y0, x1, y1;
  f.capTop = stbtt_GetCodepointBox(&f.info, 'H', &x0, &y0, &x1, &y1) ? y1 : int(float(f.ascent) * 0.75f);
  for (std::uint32_t cp : charset()) {
    const int g = stbtt_FindGlyphIndex(&f.info, int(cp));
    // Glyph 0 means the font lacks the character, so it is left out and shown as '?'. The space
    // stays regardless, because wrapping inserts it without calling resolve.
    if (g == 0 && cp != ' ') continue;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
    f.glyphs[cp] = {g, adv};
  }
  if (!f.glyphs.count('?')) f.ok = false;
}

Font::~Font() = default;

const Font& Font::get(FontStyle style) {
  // Both fonts load on the first call, whichever style is asked for; static initialisation makes
  // this happen once even with several threads.
  static const Font regular(kDejaVuSans);
  static const Font bold(kDejaVuSansBold);
  return style == FontStyle::Bold ? bold : regular;
}

bool Font::ok() const {
  return impl_->ok;
}

float Font::lineHeight(float sizePx) const {
  if (!impl_->ok) return sizePx * 1.17f;
  // Descent is negative below the baseline, so subtracting it adds to the height.
  return float(impl_->ascent - impl_->descent + impl_->lineGap) * impl_->unitsPerPx1 * sizePx;
}

float Font::ascent(float sizePx) const {
  return impl_->ok ? float(impl_->ascent) * impl_->unitsPerPx1 * sizePx : sizePx * 0.8f;
}

float Font::capHeight(float sizePx) const {
  return impl_->ok ? float(impl_->capTop) * impl_->unitsPerPx1 * sizePx : sizePx * 0.6f;
}

glm::vec2 Font::measure(std::string_view text, float sizePx, float wrapWidth) const {
  const auto lines = impl_->lines(text, sizePx, wrapWidth);
  float w = 0.0f;
  for (const auto& line : lines) w = std::max(w, impl_->lineWidth(line, sizePx));
  // The first line counts as sizePx and later ones as a line height: three lines at size 20 with a
  // height of 23.4 give 66.8.
  return {w, float(lines.size() - 1) * lineHeight(sizePx) + sizePx};
}

TextLayout Font::layout(std::string_view text, float sizePx, float wrapWidth, TextAlign align) const {
  TextLayout out;
  const auto lines = impl_->lines(text, sizePx, wrapWidth);
  std::vector<float> widths;
  for (const auto& line : lines) {
    widths.push_back(impl_->lineWidth(line, sizePx));
    out.size.x = std::max(out.size.x, widths.back());
  }
  out.lines = int(lines.size());
  out.size.y = float(lines.size() - 1) * lineHeight(sizePx) + sizePx;
  const FontAtlas& a = atlas();
  // The size and line count are already set, so callers without a usable font still get a box.
  if (a.glyphs.empty()) return out;
  const float k = sizePx / a.basePx;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    // Shifts the line by its share of the spare width: a 60 px line in a 100 px box starts at 20
    // centred, or 40 right-aligned.
    float penX =
        align == TextAlign::Left ? 0.0f : (out.size.x - widths[l]) * (align == TextAlign::Center ? 0.5f : 1.0f);
    const float baseline = ascent(sizePx) + float(l) * lineHeight(sizePx);
    const auto& line = lines[l];
    for (std::size_t i = 0; i < line.size(); ++i) {
      auto it = a.glyphs.find(line[i]);
      if (it != a.glyphs.end() && it->second.size.x > 0.0f) {
        const FontAtlas::Glyph& g = it->second;
        // The offset and size include the distance-field margin, so quads reach a little beyond
        // the visible glyph.
        const glm::vec2 p0 = glm::vec2(penX, baseline) + g.offset * k;
        out.quads.push_back({p0, p0 + g.size * k, g.uv0, g.uv1});
      }
      // The pen moves even when no quad was added, which is how spaces take up room.
      penX += impl_->advancePx(line[i], i + 1 < line.size() ? line[i + 1] : 0, sizePx);
    }
  }
  return out;
}

const FontAtlas& Font::atlas() const {
  // Threads that arrive during the first build wait for it to finish; later calls just return the
  // result.
  std::call_once(impl_->atlasOnce, [this] { impl_->buildAtlas(); });
  return impl_->atlas;
}

}  // namespace sl::gfx
