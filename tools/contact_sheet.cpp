// Tiles screenshots into one labelled contact sheet (docs/screenshots/levels.png):
//
//   contact_sheet --out SHEET.png [--cols 6] [--cell 320x180] [--crop L,T,W,H] [--title TEXT] LIST
//
// LIST has one picture a line: `IMAGE<TAB>NUMBER<TAB>NAME<TAB>#RRGGBB`; the number is drawn
// in the colour, the name in white, under the picture scaled to the cell. Lines starting with
// '#' and empty lines are skipped. --crop keeps that part of every picture (fractions of its
// width and height from the top left; default all of it) before it is scaled to fill the cell. A picture that cannot be read is named with its line and
// the sheet is not written (exit 1).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

#include "platform/render/Font.hpp"

namespace {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

// An RGB picture with rows stored top to bottom and no padding, so pixel (x, y) starts at byte (y
// * w + x) * 3 and a row is w * 3 bytes long. The PNG writer is given that same row length.
struct Canvas {
  int w = 0, h = 0;
  std::vector<std::uint8_t> px;  // RGB
  Canvas(int width, int height, Rgb fill) : w(width), h(height), px(size_t(width) * size_t(height) * 3) {
    for (size_t i = 0; i < px.size(); i += 3) px[i] = fill.r, px[i + 1] = fill.g, px[i + 2] = fill.b;
  }
  // Mixes c over the pixel with a weight from 0 to 1: 24 under 240 at 0.5 becomes 24 + 216 * 0.5 =
  // 132. Pixels outside the canvas are skipped, and rect, paste and the text drawing rely on this
  // and do no clipping of their own.
  void blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    std::uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
    p[0] = std::uint8_t(std::lround(p[0] + (c.r - p[0]) * a));
    p[1] = std::uint8_t(std::lround(p[1] + (c.g - p[1]) * a));
    p[2] = std::uint8_t(std::lround(p[2] + (c.b - p[2]) * a));
  }
  void rect(int x, int y, int rw, int rh, Rgb c) {
    for (int j = y; j < y + rh; ++j)
      for (int i = x; i < x + rw; ++i) blend(i, j, c, 1);
  }
  // The source must hold pw * ph pixels of three bytes with no padding, which is how the
  // thumbnails are laid out.
  void paste(const std::vector<std::uint8_t>& rgb, int x, int y, int pw, int ph) {
    for (int j = 0; j < ph; ++j)
      for (int i = 0; i < pw; ++i) {
        const std::uint8_t* s = &rgb[(size_t(j) * size_t(pw) + size_t(i)) * 3];
        blend(x + i, y + j, {s[0], s[1], s[2]}, 1);
      }
  }
};

// A font and the file bytes it reads from. font_ keeps pointing into data_, so data_ must not
// change after load, and a copy of the object would still point at the original's bytes. load must
// succeed before draw is called.
class Text {
 public:
  bool load(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), {});
    const auto* bytes = reinterpret_cast<const unsigned char*>(data_.data());
    // Index 0 picks the first font, which also works for a file holding a single one.
    return stbtt_InitFont(&font_, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) != 0;
  }
  /// Draws `s` (ASCII and Latin-1 as UTF-8 bytes are drawn as they come) with its baseline
  /// at y; returns the pen's x after the text.
  float draw(Canvas& c, const std::string& s, float x, int baseline, float px, Rgb colour) {
    // Turns the font's own units into pixels for the wanted height. The advances and kerning below
    // are in font units and need the same factor.
    float scale = stbtt_ScaleForPixelHeight(&font_, px);
    for (size_t k = 0; k < s.size(); ++k) {
      int cp = static_cast<unsigned char>(s[k]);
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&font_, cp, &advance, &bearing);
      int x0, y0, x1, y1;
      // The glyph is rasterised at the pen's fractional offset and then placed at the whole pixel:
      // a pen at 10.25 gives a shift of 0.25 at column 10. This keeps the spacing even where
      // rounding the pen would make it jitter.
      float shift = x - std::floor(x);
      stbtt_GetCodepointBitmapBoxSubpixel(&font_, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
      int gw = x1 - x0, gh = y1 - y0;
      // A space has an empty box, so there is nothing to rasterise, but it still moves the pen
      // below.
      if (gw > 0 && gh > 0) {
        std::vector<unsigned char> bmp(size_t(gw) * size_t(gh));
        // Fills the bitmap with coverage from 0 to 255, which becomes the blend weight and gives
        // smooth edges. The box's y0 is measured from the baseline and is negative for the parts
        // above it.
        stbtt_MakeCodepointBitmapSubpixel(&font_, bmp.data(), gw, gh, gw, scale, scale, shift, 0, cp);
        for (int j = 0; j < gh; ++j)
          for (int i = 0; i < gw; ++i)
            c.blend(int(std::floor(x)) + x0 + i, baseline + y0 + j, colour, bmp[size_t(j) * size_t(gw) + size_t(i)] / 255.f);
      }
      x += advance * scale;
      // Kerning depends on a pair of characters, so the last one has none to add.
      if (k + 1 < s.size()) x += stbtt_GetCodepointKernAdvance(&font_, cp, static_cast<unsigned char>(s[k + 1])) * scale;
    }
    return x;
  }

 private:
  std::string data_;
  stbtt_fontinfo font_{};
};

// Anything that is not '#' and six more characters gives white, and so does a missing colour.
// "#FF8000" is read as one number and split by shifts into 255, 128 and 0.
Rgb parseColour(const std::string& s) {
  Rgb c{255, 255, 255};
  if (s.size() == 7 && s[0] == '#') {
    unsigned v = unsigned(std::strtoul(s.c_str() + 1, nullptr, 16));
    c = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)};
  }
  return c;
}

// One picture from the list. The line number is kept because pictures are opened long after the
// list was read, and an error must still point at the right line.
struct Entry {
  std::string image, number, name;
  Rgb colour;
  int line = 0;
};

// Empty parts between tabs are kept, but nothing is added after a final tab: "a<TAB>b<TAB>" gives
// two parts, so such a line counts as lacking its name.
std::vector<std::string> splitTabs(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, '\t')) out.push_back(part);
  return out;
}

// Exit code 2 marks a wrong command line, as against 1 for files that cannot be used.
int usage() {
  std::fprintf(stderr,
               "usage: contact_sheet --out SHEET.png [--cols 6] [--cell 320x180] [--crop L,T,W,H] [--title TEXT] LIST\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, title, list;
  int cols = 6, cellW = 320, cellH = 180;
  // Left, top, width and height as fractions of the picture. The default keeps the whole of it.
  float crop[4] = {0, 0, 1, 1};
  // An option that comes last without its value matches no branch and ends in usage(), as do
  // unknown options and a second LIST.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--title" && i + 1 < argc) title = argv[++i];
    else if (a == "--cols" && i + 1 < argc) cols = std::atoi(argv[++i]);
    else if (a == "--cell" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &cellW, &cellH) != 2) return usage();
    } else if (a == "--crop" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%f,%f,%f,%f", &crop[0], &crop[1], &crop[2], &crop[3]) != 4) return usage();
      // The small excess over 1 allows for float rounding in sums such as 0.7 + 0.3. The minimum
      // of 0.05 keeps the crop from shrinking to nothing.
      bool inside = crop[0] >= 0 && crop[1] >= 0 && crop[2] > 0.05f && crop[3] > 0.05f && crop[0] + crop[2] <= 1.0001f &&
                    crop[1] + crop[3] <= 1.0001f;
      if (!inside) return usage();
    } else if (!a.empty() && a[0] != '-' && list.empty()) list = a;
    else return usage();
  }
  // atoi returns 0 for text that is no number, so a bad --cols is caught here too.
  if (out.empty() || list.empty() || cols < 1 || cols > 64 || cellW < 16 || cellH < 16 || cellW > 4096 || cellH > 4096)
    return usage();

  std::ifstream in(list);
  if (!in) {
    std::fprintf(stderr, "contact_sheet: cannot read %s\n", list.c_str());
    return 1;
  }
  std::vector<Entry> entries;
  std::string line;
  // n also counts the skipped lines, so messages give the line as an editor shows it.
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.empty() || line[0] == '#') continue;
    auto f = splitTabs(line);
    if (f.size() < 3) {
      std::fprintf(stderr, "contact_sheet: %s:%d: expected IMAGE<TAB>NUMBER<TAB>NAME[<TAB>#RRGGBB]\n", list.c_str(), n);
      return 1;
    }
    entries.push_back({f[0], f[1], f[2], parseColour(f.size() > 3 ? f[3] : ""), n});
  }
  if (entries.empty()) {
    std::fprintf(stderr, "contact_sheet: %s lists no picture\n", list.c_str());
    return 1;
  }

  Text bold, regular;
  if (!bold.load(sl::gfx::kDejaVuSansBold) || !regular.load(sl::gfx::kDejaVuSans)) {
    std::fprintf(stderr, "contact_sheet: cannot load the DejaVu fonts (%s)\n", sl::gfx::kDejaVuSans);
    return 1;
  }

  const int margin = 18, gap = 12, label = 30, titleBand = title.empty() ? 0 : 50;
  // Rounds up so that a part-filled last row gets its space: 13 pictures in 6 columns give (13 +
  // 5) / 6 = 3 rows.
  const int rows = int((entries.size() + size_t(cols) - 1) / size_t(cols));
  // Gaps lie only between cells, hence one fewer than the columns or rows. Six columns of 320 make
  // 36 + 1920 + 60 = 2016 pixels.
  Canvas sheet(margin * 2 + cols * cellW + (cols - 1) * gap,
               margin * 2 + titleBand + rows * (cellH + label) + (rows - 1) * gap, {24, 30, 40});
  if (!title.empty()) bold.draw(sheet, title, float(margin), margin + 30, 28, {240, 240, 240});

  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    int w = 0, h = 0, ch = 0;
    // Asks for three channels whatever the file holds, so the byte offsets below can count on
    // three. ch only reports what the file had.
    unsigned char* img = stbi_load(e.image.c_str(), &w, &h, &ch, 3);
    if (!img) {
      std::fprintf(stderr, "contact_sheet: %s:%d: cannot read %s (%s)\n", list.c_str(), e.line, e.image.c_str(),
                   stbi_failure_reason());
      return 1;
    }
    // The kept part, then filling the cell: its longer side is cut around its centre.
    int kx = int(crop[0] * float(w)), ky = int(crop[1] * float(h));
    // The crop check lets the sum run slightly over 1, so the size is also held to what is left of
    // the picture.
    int kw = std::min(w - kx, int(crop[2] * float(w))), kh = std::min(h - ky, int(crop[3] * float(h)));
    float want = float(cellW) / float(cellH);
    int cw = kw, chh = kh, cx = kx, cy = ky;
    // With a 16:9 cell, want is about 1.78. A 2400x1080 picture is wider than that, so it is cut
    // to 1920 with 240 lost on either side. A 1600x1200 one is taller, so it is cut to 900 rows
    // starting at row 150.
    if (float(kw) / float(kh) > want) cw = int(std::lround(kh * want)), cx = kx + (kw - cw) / 2;
    else chh = int(std::lround(kw / want)), cy = ky + (kh - chh) / 2;
    std::vector<std::uint8_t> thumb(size_t(cellW) * size_t(cellH) * 3);
    // Starts at the cut's first pixel and steps by the full picture's row length, so the part is
    // read in place without a copy.
    stbir_resize_uint8(img + (size_t(cy) * size_t(w) + size_t(cx)) * 3, cw, chh, w * 3, thumb.data(), cellW, cellH,
                       cellW * 3, 3);
    stbi_image_free(img);

    // Cells fill from left to right and then down: picture 7, counting from 0, lands in column 1
    // of row 1 when there are 6 columns.
    int col = int(k % size_t(cols)), row = int(k / size_t(cols));
    int x = margin + col * (cellW + gap), y = margin + titleBand + row * (cellH + label + gap);
    // Painted from back to front: this rectangle is one pixel larger on each side and stays
    // visible as a border once the picture and the label band cover it. The coloured stripe must
    // follow the band or it would be hidden.
    sheet.rect(x - 1, y - 1, cellW + 2, cellH + label + 2, {52, 60, 74});
    sheet.paste(thumb, x, y, cellW, cellH);
    sheet.rect(x, y + cellH, cellW, label, {36, 43, 56});
    sheet.rect(x, y + cellH, cellW, 3, e.colour);
    // The returned pen position places the name 8 pixels after the number, however wide the number
    // is.
    float pen = bold.draw(sheet, e.number, float(x + 8), y + cellH + 23, 17, e.colour);
    regular.draw(sheet, e.name, pen + 8, y + cellH + 23, 17, {238, 238, 238});
  }
  // Reached only after every picture has loaded, so a failure above leaves an existing sheet
  // untouched.
  if (!stbi_write_png(out.c_str(), sheet.w, sheet.h, 3, sheet.px.data(), sheet.w * 3)) {
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %d x %d, %zu pictures\n", out.c_str(), sheet.w, sheet.h, entries.size());
  return 0;
}
