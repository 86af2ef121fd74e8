#pragma once

#include <array>

#include <glm/glm.hpp>

#include "platform/rect.h"

namespace kavo {

struct Sprite;

// Where the nine parts of a bordered sprite go when an image draws it into a rectangle: the
// column and row lines of the rectangle and of the sprite's texture coordinates (corners at the
// sprite's own density, borders shrunk alike when the rectangle is smaller than two of them).
struct NineSlice {
  std::array<float, 4> x{}, y{};  // in the rectangle's units, left to right and bottom to top
  std::array<float, 4> u{}, v{};  // texture coordinates at those lines

  // `uvMin`..`uvMax` are the sprite rectangle's texture coordinates.
  static NineSlice For(const Sprite& sprite, const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax);
};

}  // namespace kavo
