#pragma once
// Text: DejaVu Sans through stb_truetype. Measuring and layout need no GL (the UI lays
// out headless); the renderer uploads the signed-distance glyph atlas, which keeps text
// crisp at every size and gives outlines and soft shadows for free.
#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sl::gfx {

enum class FontStyle { Regular, Bold };
enum class TextAlign { Left, Center, Right };

/// Glyph distance fields for one font, rasterised once at `basePx`.
struct FontAtlas {
  struct Glyph {
    glm::vec2 offset{0.0f};  ///< Bitmap top-left relative to the pen on the baseline, at basePx (y down).
    glm::vec2 size{0.0f};    ///< Bitmap size in texels (= px at basePx).
    glm::vec2 uv0{0.0f}, uv1{0.0f};
  };
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  ///< width * height distances; 128 is the outline, higher inside.
  float basePx = 0.0f;               ///< Pixel height the glyphs were rasterised at.
  float spreadPx = 0.0f;             ///< Distance at basePx from the outline to value 0 or 255.
  std::unordered_map<std::uint32_t, Glyph> glyphs;
};

/// One laid-out glyph: a quad in px relative to the text box's top-left (y down).
struct GlyphQuad {
  glm::vec2 p0, p1, uv0, uv1;
};

/// Text laid out at one size.
struct TextLayout {
  std::vector<GlyphQuad> quads;
  glm::vec2 size{0.0f};  ///< Box: widest line by line count * line height (one line = sizePx tall).
  int lines = 0;
};

class Font {
 public:
  /// The shared DejaVu Sans / Sans Bold, loaded on first use. Never null; see ok().
  static const Font& get(FontStyle style);

  /// Loads a TrueType file; on failure ok() is false and metrics fall back to estimates.
  explicit Font(const std::filesystem::path& ttf);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  /// True when the font file was read and parsed.
  bool ok() const;
  /// Width and height in px of UTF-8 `text` at `sizePx` (ascender to descender height);
  /// `wrapWidth` > 0 breaks lines at spaces to stay within it. Needs no GL.
  glm::vec2 measure(std::string_view text, float sizePx, float wrapWidth = 0.0f) const;
  /// Baseline-to-baseline distance in px.
  float lineHeight(float sizePx) const;
  /// Top of the box to the first baseline in px.
  float ascent(float sizePx) const;
  /// Height of capital letters above the baseline in px (for optical vertical centring).
  float capHeight(float sizePx) const;
  /// Glyph quads for `text`, each line aligned inside the box by `align`.
  TextLayout layout(std::string_view text, float sizePx, float wrapWidth = 0.0f,
                    TextAlign align = TextAlign::Left) const;
  /// The glyph atlas, rasterised on first call (tens of milliseconds); empty if !ok().
  const FontAtlas& atlas() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Standard font locations (fonts-dejavu-core).
inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

/// Decodes UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace sl::gfx
