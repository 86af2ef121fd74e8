#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/rect.h"
#include "platform/render/texture.h"

namespace kavo {

// A picture for interface images and sprite renderers: a rectangle of a texture (in texture
// pixels) with a pivot (0..1 inside the rectangle) and a density in pixels per world unit.
// The texture is an image file (loaded by the backend that draws it) or pixels made by the game,
// RGBA with 8 bits per channel, rows bottom to top. A data asset: share it through shared_ptr.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;

  // An image file; the size is the picture's size in pixels as the content declares it.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string path, glm::ivec2 size);
  // Generated pixels; null (and logged) when the pixel count does not match the size.
  static std::shared_ptr<Sprite> FromPixels(std::string name, glm::ivec2 size,
                                            std::vector<std::uint8_t> rgba);
  // A picture of one colour.
  static std::shared_ptr<Sprite> Solid(std::string name, glm::ivec2 size, glm::vec4 color);

  const std::string& Name() const { return name; }
  // The image file, empty for generated pixels.
  const std::string& Path() const;
  bool IsGenerated() const { return Path().empty(); }
  // Generated pixels of the whole texture (empty for a file not loaded yet).
  const std::vector<std::uint8_t>& Pixels() const;
  glm::ivec2 Size() const { return {static_cast<int>(rect.width), static_cast<int>(rect.height)}; }
  int Width() const { return Size().x; }
  int Height() const { return Size().y; }

  // Size in world units (zero for a non-positive density).
  glm::vec2 WorldSize() const {
    return pixelsPerUnit > 0.0f ? glm::vec2(rect.width, rect.height) / pixelsPerUnit
                                : glm::vec2(0.0f);
  }
};

}  // namespace kavo
