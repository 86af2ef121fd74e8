#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl_api.h"
#include <glm/glm.hpp>

#include "platform/desktop/font_face.h"

namespace kavo {

// One glyph quad of laid-out text, in pixels relative to the text origin (y up), with its
// texture coordinates in the atlas page `texture`.
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 uvMin, uvMax;
  GLuint texture = 0;
};

// The glyphs of a list of fonts in fallback order (a character missing in the first comes from
// the next), rendered on demand into texture pages at the size they show on screen, so text is
// sharp at any window size and interface scale. Needs a current GL context to draw.
class FontAtlas {
 public:
  FontAtlas() = default;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  // Reads the font files; true when the first one could be read. With `alphaTexture` the pages
  // read as white with the coverage in alpha (for drawing code that samples colour and alpha);
  // otherwise the coverage is in the red channel.
  bool Load(const std::vector<std::string>& files, bool alphaTexture = false);
  bool Loaded() const { return !faces_.empty(); }

  // Screen pixels per unit of the pixel sizes given to the next layouts (the interface scale).
  void SetScreenScale(float pixelsPerUnit);
  float ScreenScale() const { return screenScale_; }

  // Width in pixels of one line of UTF-8 text at the given size.
  float MeasureLine(std::string_view text, float pixelSize) const;
  // Quads of one line starting at origin (baseline), y up.
  void LayoutLine(std::string_view text, float pixelSize, glm::vec2 origin,
                  std::vector<GlyphQuad>& out) const;
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;
  float LineHeight(float pixelSize) const;
  // True when one of the fonts has a picture of the character.
  bool HasGlyph(char32_t c) const { return FaceFor(c) >= 0; }

  // Pages in use, and glyphs rendered so far.
  std::size_t PageCount() const { return pages_.size(); }
  std::size_t GlyphCount() const { return glyphs_.size(); }
  // Forgets every rendered glyph when the pages grew past their budget (many window sizes
  // seen); call between frames.
  void Trim();

  // The pixel size glyphs are rendered at for text that shows `screenPixels` high.
  static int RenderSizeFor(float screenPixels);

  // Decodes the next code point of UTF-8 text; malformed bytes read as U+FFFD, one at a time.
  static char32_t NextCodePoint(std::string_view text, std::size_t& pos);

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen, y down, at the render size
    float u0, v0, u1, v1;
    GLuint texture;
  };
  struct Page {
    GLuint texture = 0;
    int x = 0, y = 0, rowHeight = 0;
  };
  // Index of the first font that has the character, or -1.
  int FaceFor(char32_t c) const;
  // The character as drawn: itself, or '?' when no font has it; 0 for invisible ones.
  char32_t Drawn(char32_t c) const;
  const Glyph* Find(char32_t c, int renderSize) const;
  bool Place(int width, int height, Page*& page, int& x, int& y) const;
  void Release();

  std::vector<std::unique_ptr<FontFace>> faces_;
  bool alphaTexture_ = false;
  float screenScale_ = 1.0f;
  mutable std::unordered_map<std::uint64_t, Glyph> glyphs_;
  mutable std::unordered_map<char32_t, int> faceOf_;
  mutable std::vector<Page> pages_;
};

}  // namespace kavo
