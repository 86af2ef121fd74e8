#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/rect.h"
#include "platform/render/texture.h"

namespace kavo {

// A rectangle of a texture, in texture pixels, with a pivot (0..1 inside the rectangle) and a
// density in pixels per world unit. A data asset.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  // Size in world units (zero for a non-positive density).
  glm::vec2 WorldSize() const {
    return pixelsPerUnit > 0.0f ? glm::vec2(rect.width, rect.height) / pixelsPerUnit
                                : glm::vec2(0.0f);
  }
};

}  // namespace kavo
