#pragma once

// A picture in memory for the balance plot: anti-aliased lines, filled boxes and text in the
// interface's fonts, encoded as PNG. Needs no window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::sim {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

enum class TextAlign { Left, Center, Right };

class Canvas {
 public:
  Canvas(int width, int height, Rgb background);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;

  // Mixes `colour` into one pixel with weight `alpha` (0..1); pixels outside are ignored.
  void Blend(int x, int y, Rgb colour, float alpha);
  void FillRect(float x0, float y0, float x1, float y1, Rgb colour);
  // A straight line `width` pixels thick with soft edges.
  void Line(float x0, float y0, float x1, float y1, float width, Rgb colour);
  void DashedLine(float x0, float y0, float x1, float y1, float width, Rgb colour, float dash,
                  float gap);

  // Text needs the interface's fonts; without them nothing is drawn and widths are 0.
  bool HasFonts() const;
  float TextWidth(std::string_view utf8, float size, bool bold) const;
  // `baseline` is the y of the text's baseline; `x` is its left, middle or right end.
  void Text(float x, float baseline, std::string_view utf8, float size, Rgb colour, bool bold,
            TextAlign align = TextAlign::Left);
  // Text turned a quarter left (read from the bottom up), centred on (x, y) along its length;
  // `x` is where its baseline runs.
  void TextUp(float x, float y, std::string_view utf8, float size, Rgb colour, bool bold);

  bool EncodePng(std::vector<std::uint8_t>& out, std::string& error) const;

 private:
  struct Fonts;
  // Hands every covered pixel of the text, with the pen starting at (x, y) on the baseline, to
  // `plot` with its coverage (0..1).
  void RasteriseText(float x, float y, std::string_view utf8, float size, bool bold,
                     const std::function<void(int, int, float)>& plot) const;

  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
  std::shared_ptr<const Fonts> fonts_;
};

}  // namespace kavo::sim
