#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace kavo {

// One glyph quad of laid-out text, in pixels relative to the text origin (y up), with its
// texture coordinates in the atlas.
struct GlyphQuad {
  glm::vec2 min, max;
  glm::vec2 uvMin, uvMax;
};

// A font baked once into a texture: Latin, Latin-1 and Cyrillic letters from a TrueType file.
// Text is laid out at any pixel size by scaling the baked glyphs.
class FontAtlas {
 public:
  FontAtlas() = default;
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  // Reads the font file and bakes the atlas (needs a current GL context for the texture).
  bool Load(const std::string& path, float bakePixelSize = 48.0f);
  bool Loaded() const { return texture_ != 0; }
  GLuint Texture() const { return texture_; }

  // Width in pixels of one line of UTF-8 text at the given size.
  float MeasureLine(std::string_view text, float pixelSize) const;
  // Quads of one line starting at origin (baseline), y up.
  void LayoutLine(std::string_view text, float pixelSize, glm::vec2 origin,
                  std::vector<GlyphQuad>& out) const;
  float Ascent(float pixelSize) const { return ascent_ * pixelSize / bakeSize_; }
  float Descent(float pixelSize) const { return descent_ * pixelSize / bakeSize_; }
  float LineHeight(float pixelSize) const { return lineGap_ * pixelSize / bakeSize_; }

  // Decodes the next code point of UTF-8 text; malformed bytes read as U+FFFD, one at a time.
  static char32_t NextCodePoint(std::string_view text, std::size_t& pos);

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // quad relative to the pen, y down, at the bake size
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph* Find(char32_t c) const;

  GLuint texture_ = 0;
  float bakeSize_ = 48.0f;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace kavo
