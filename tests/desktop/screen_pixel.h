// Reading a window's screenshot back in the desktop smoke programs.
#pragma once

#include <glm/glm.hpp>

struct Pixel {
  int r = 0, g = 0, b = 0;
};

// The picture's pixel at a screen point (pixels, y up), or black when off the picture.
inline Pixel At(const unsigned char* rgba, int w, int h, glm::vec2 screen) {
  const int x = static_cast<int>(screen.x), y = h - 1 - static_cast<int>(screen.y);
  if (!rgba || x < 0 || y < 0 || x >= w || y >= h)
    return {};
  const unsigned char* p = rgba + (static_cast<long>(y) * w + x) * 4;
  return {p[0], p[1], p[2]};
}
