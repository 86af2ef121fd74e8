#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavo {

// An image for sprites and materials: its name, the file it comes from (may be empty) and, once
// loaded, its pixels as 8-bit RGBA rows from the bottom row up. A data asset.
struct Texture {
  std::string name;
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Repeats past the edges of the texture coordinates (a pattern tiled across a surface);
  // otherwise the edge pixels stretch on.
  bool repeat = false;
};

}  // namespace kavo
