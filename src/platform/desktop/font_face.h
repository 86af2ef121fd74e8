#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kavo {

// One TrueType font file, read into memory: which characters it has, their advance widths
// and their pictures at any pixel size. Needs no window.
class FontFace {
 public:
  // A rendered glyph: 8-bit coverage, `width` by `height`, placed at (x0, y0) from the pen on the
  // baseline, y down, in pixels.
  struct Bitmap {
    int width = 0, height = 0;
    int x0 = 0, y0 = 0;
    std::vector<unsigned char> pixels;
  };

  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Reads the file; false (logged) when it is missing or is no font.
  bool Load(const std::string& path);
  bool Loaded() const;
  const std::string& Path() const { return path_; }

  bool HasGlyph(char32_t c) const;
  // Scale from font units to pixels for a font whose ascent-to-descent height is `pixelSize`.
  float Scale(float pixelSize) const;
  // Ascent, descent (positive) and line distance in pixels at this size.
  float Ascent(float pixelSize) const;
  float Descent(float pixelSize) const;
  float LineHeight(float pixelSize) const;
  float Advance(char32_t c, float pixelSize) const;
  Bitmap Render(char32_t c, float pixelSize) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// The font files the interface draws with, in fallback order: a character missing in the first
// comes from the next. Only files present on this machine are listed.
class InterfaceFonts {
 public:
  static std::vector<std::string> Regular();
  static std::vector<std::string> Bold();
  // Characters that take no room and have no picture of their own: joiners and variation
  // selectors (the emoji presentation selector after a symbol, for one).
  static bool IsInvisible(char32_t c);
};

}  // namespace kavo
