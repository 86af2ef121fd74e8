#pragma once

namespace kavo {

// Space on the four sides of a GUI element (padding inside, margins outside), in pixels.
struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;

  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
  friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace kavo
