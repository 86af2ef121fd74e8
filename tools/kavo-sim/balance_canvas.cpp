/*
 * Draws plots in memory on an array of RGB pixels and encodes them as PNG. Rectangles, lines and
 * text all reach the pixels through Blend, which clips at the picture's edge and mixes colours.
 * Text is split into characters, each drawn with a face from font chains that all canvases share,
 * and RasteriseText passes the covered pixels to a callback that places them level or turned.
 * Without the desktop backend shapes still work, but text draws nothing and encoding fails.
 */
#include "balance_canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#ifdef KAVO_HAVE_DESKTOP
#include <stb_image_write.h>

#include "platform/desktop/font_face.h"
#endif

namespace kavo::sim {

namespace {

// The characters of a UTF-8 string; a broken sequence reads as U+FFFD.
std::vector<char32_t> Characters(std::string_view s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the number of bytes that follow: 0 none, 110 one, 1110
    // two, 11110 three. Anything else, such as a stray continuation byte, gives -1.
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    // A sequence cut off by the end of the string uses up one byte here, so each byte left over
    // yields its own U+FFFD.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, and each following byte adds six bits. For E2 82 AC
    // the value goes 0x2, 0x82, 0x20AC.
    char32_t value = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = ok && (next >> 6) == 2;
      value = (value << 6) | (next & 0x3F);
    }
    out.push_back(ok ? value : 0xFFFD);
    // After a broken sequence only the lead byte is skipped, so a good character behind it
    // survives: C3 41 reads as U+FFFD and then "A".
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

}  // namespace

#ifdef KAVO_HAVE_DESKTOP

// The interface's regular and bold faces, read once.
struct Canvas::Fonts {
  std::vector<std::unique_ptr<FontFace>> regular, bold;

  static std::shared_ptr<const Fonts> Shared() {
    // The initialiser of a local static runs once, on the first call, even with several threads;
    // later canvases get the same pointer.
    static const std::shared_ptr<const Fonts> fonts = [] {
      auto f = std::make_shared<Fonts>();
      auto load = [](const std::vector<std::string>& files) {
        std::vector<std::unique_ptr<FontFace>> faces;
        for (const std::string& file : files) {
          auto face = std::make_unique<FontFace>();
          if (face->Load(file))
            faces.push_back(std::move(face));
        }
        return faces;
      };
      f->regular = load(InterfaceFonts::Regular());
      f->bold = load(InterfaceFonts::Bold());
      // The regular files are loaded a second time because each chain owns its faces through
      // unique_ptr and cannot share them.
      if (f->bold.empty())
        f->bold = load(InterfaceFonts::Regular());
      return std::shared_ptr<const Fonts>(std::move(f));
    }();
    return fonts;
  }

  // The first face of the chain that has the character (the first face when none has it).
  const FontFace* Face(char32_t c, bool wantBold) const {
    // Null comes back only for an empty chain, so callers must allow for it.
    const auto& chain = wantBold ? bold : regular;
    if (chain.empty())
      return nullptr;
    for (const auto& face : chain)
      if (face->HasGlyph(c))
        return face.get();
    return chain.front().get();
  }
};

#else

struct Canvas::Fonts {
  static std::shared_ptr<const Fonts> Shared() { return nullptr; }
};

#endif

// Sizes below 1 are raised to 1, so there is at least one pixel. The pixel count is taken from
// width_ and height_, which therefore have to be declared before pixels_ in the class.
Canvas::Canvas(int width, int height, Rgb background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background),
      fonts_(Fonts::Shared()) {}

Canvas::~Canvas() = default;

Rgb Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_)
    return {};
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Canvas::Blend(int x, int y, Rgb colour, float alpha) {
  // The negated test drops a NaN alpha along with zero and negative ones.
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || !(alpha > 0.0f))
    return;
  alpha = std::min(alpha, 1.0f);
  Rgb& p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
  auto mix = [alpha](std::uint8_t under, std::uint8_t over) {
    // The difference is taken as int and may be negative: 200 under 100 at alpha 0.25 gives 200 -
    // 25 = 175.
    return static_cast<std::uint8_t>(std::lround(under + (over - under) * alpha));
  };
  p = {mix(p.r, colour.r), mix(p.g, colour.g), mix(p.b, colour.b)};
}

void Canvas::FillRect(float x0, float y0, float x1, float y1, Rgb colour) {
  // Corners may come in either order. Edges are rounded and the right and bottom ones are left
  // out, so rectangles sharing an edge neither overlap nor leave a gap: 2.4 to 5.6 fills columns 2
  // to 5, while 2.1 to 2.4 fills none.
  const int left = std::max(0, static_cast<int>(std::lround(std::min(x0, x1))));
  const int right = std::min(width_, static_cast<int>(std::lround(std::max(x0, x1))));
  const int top = std::max(0, static_cast<int>(std::lround(std::min(y0, y1))));
  const int bottom = std::min(height_, static_cast<int>(std::lround(std::max(y0, y1))));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      Blend(x, y, colour, 1.0f);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float width, Rgb colour) {
  const float half = width * 0.5f;
  const float dx = x1 - x0, dy = y1 - y0;
  const float length2 = dx * dx + dy * dy;
  // The box around the segment is widened by half the width and one pixel for the faded edge, then
  // clipped. A line wholly outside leaves an empty range.
  const int left = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - half - 1)));
  const int right = std::min(width_ - 1, static_cast<int>(std::ceil(std::max(x0, x1) + half + 1)));
  const int top = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - half - 1)));
  const int bottom =
      std::min(height_ - 1, static_cast<int>(std::ceil(std::max(y0, y1) + half + 1)));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      // Distance from the pixel's centre to the segment; the edge fades over one pixel.
      const float px = static_cast<float>(x) + 0.5f - x0, py = static_cast<float>(y) + 0.5f - y0;
      // Position of the nearest point along the segment, from 0 to 1. The clamp gives the line
      // round ends, and a segment of no length becomes a dot.
      const float t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f) : 0.0f;
      const float ex = px - t * dx, ey = py - t * dy;
      const float distance = std::sqrt(ex * ex + ey * ey);
      // For width 2, coverage is full up to 0.5 from the middle line, one half at 1 and nothing
      // from 1.5 on.
      Blend(x, y, colour, std::clamp(half + 0.5f - distance, 0.0f, 1.0f));
    }
  }
}

void Canvas::DashedLine(float x0, float y0, float x1, float y1, float width, Rgb colour, float dash,
                        float gap) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  if (length <= 0 || dash <= 0)
    return;
  const float ux = (x1 - x0) / length, uy = (y1 - y0) / length;
  // A negative gap counts as zero, so with dash above zero each step moves forward. Length 10 with
  // dash 4 and gap 2 draws 0 to 4 and 6 to 10; the round ends of Line reach a little into the
  // gaps.
  for (float s = 0; s < length; s += dash + std::max(gap, 0.0f)) {
    const float e = std::min(s + dash, length);
    Line(x0 + ux * s, y0 + uy * s, x0 + ux * e, y0 + uy * e, width, colour);
  }
}

bool Canvas::HasFonts() const {
#ifdef KAVO_HAVE_DESKTOP
  // Looking at the regular chain is enough, since Shared fills an empty bold chain from the
  // regular files.
  return fonts_ && !fonts_->regular.empty();
#else
  return false;
#endif
}

// Adds up the same advances, from the same faces, that move the pen in RasteriseText; the two must
// agree or aligned text would shift.
float Canvas::TextWidth(std::string_view utf8, float size, bool bold) const {
  float width = 0;
#ifdef KAVO_HAVE_DESKTOP
  if (!HasFonts())
    return 0;
  for (char32_t c : Characters(utf8))
    if (const FontFace* face = fonts_->Face(c, bold))
      width += face->Advance(c, size);
#else
  (void)utf8;
  (void)size;
  (void)bold;
#endif
  return width;
}

void Canvas::RasteriseText(float x, float y, std::string_view utf8, float size, bool bold,
                           const std::function<void(int, int, float)>& plot) const {
#ifdef KAVO_HAVE_DESKTOP
  if (!HasFonts())
    return;
  float pen = x;
  for (char32_t c : Characters(utf8)) {
    const FontFace* face = fonts_->Face(c, bold);
    if (!face)
      continue;
    const FontFace::Bitmap glyph = face->Render(c, size);
    // Only the glyph's place is rounded, not the pen, so fractions do not pile up: advances of 6.4
    // put glyphs at 0, 6, 13 and 19. The result may lie outside the picture, and clipping is left
    // to the callback.
    const int gx = static_cast<int>(std::lround(pen)) + glyph.x0;
    const int gy = static_cast<int>(std::lround(y)) + glyph.y0;
    for (int row = 0; row < glyph.height; ++row)
      for (int col = 0; col < glyph.width; ++col)
        if (const unsigned char coverage =
                glyph.pixels[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) +
                             static_cast<size_t>(col)])
          plot(gx + col, gy + row, coverage / 255.0f);
    pen += face->Advance(c, size);
  }
#else
  (void)x;
  (void)y;
  (void)utf8;
  (void)size;
  (void)bold;
  (void)plot;
#endif
}

void Canvas::Text(float x, float baseline, std::string_view utf8, float size, Rgb colour, bool bold,
                  TextAlign align) {
  if (!HasFonts())
    return;
  const float width = TextWidth(utf8, size, bold);
  // The given x is the left end, middle or right end of the text. With x 200 and width 80 the pen
  // starts at 200, 160 or 120.
  if (align == TextAlign::Center)
    x -= width * 0.5f;
  else if (align == TextAlign::Right)
    x -= width;
  RasteriseText(x, baseline, utf8, size, bold,
                [&](int px, int py, float coverage) { Blend(px, py, colour, coverage); });
}

void Canvas::TextUp(float x, float y, std::string_view utf8, float size, Rgb colour, bool bold) {
  if (!HasFonts())
    return;
  // Turned a quarter left: a point (u, v) of the flat text, with the pen starting at u = 0 on
  // the baseline v = 0, lands at (x + v, y + length / 2 - u).
  const float length = TextWidth(utf8, size, bold);
  // Drawn around the origin, so v is negative above the baseline and those pixels land left of x.
  // With y 100 and length 40 the text runs upwards from row 120 to row 80.
  RasteriseText(0, 0, utf8, size, bold, [&](int u, int v, float coverage) {
    Blend(static_cast<int>(std::lround(x)) + v,
          static_cast<int>(std::lround(y + length * 0.5f)) - u, colour, coverage);
  });
}

bool Canvas::EncodePng(std::vector<std::uint8_t>& out, std::string& error) const {
  out.clear();
#ifdef KAVO_HAVE_DESKTOP
  std::vector<unsigned char> rgb;
  rgb.reserve(pixels_.size() * 3);
  for (const Rgb& p : pixels_) {
    rgb.push_back(p.r);
    rgb.push_back(p.g);
    rgb.push_back(p.b);
  }
  // This switch is global in the image library, so it is set before each encoding in case other
  // code turned it on.
  stbi_flip_vertically_on_write(0);
  // The callback appends, so the data may arrive in one piece or several. Rows are packed without
  // padding, hence the stride of three bytes per pixel.
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
      },
      &out, width_, height_, 3, rgb.data(), width_ * 3);
  if (!encoded || out.empty()) {
    out.clear();
    error = "The plot could not be encoded as PNG";
    return false;
  }
  return true;
#else
  error = "This build cannot write pictures (it has no window backend and no image encoder)";
  return false;
#endif
}

}  // namespace kavo::sim
