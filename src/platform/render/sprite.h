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
//
// A sprite with a border is drawn by interface images in nine parts: its corners as they are
// (at `pixelsPerUnit` texture pixels per unit of the image's rectangle), its edges stretched
// along the edge and its middle both ways, so a small picture fills a rectangle of any size
// (a rounded panel). Where the rectangle is too small for two borders, they shrink alike.
// Drawn smaller than its texels, such a picture uses at most kSlicedMipLevels reduced copies, so
// that the stretched parts never blend with the corners: each border ends in at least
// kSlicedStraightTexels texels that repeat the edge's own run (what stretches beside them).
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;
  glm::vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100.0f;
  // Left, bottom, right and top border in texture pixels; all zero: the picture stretches whole.
  glm::vec4 border{0.0f};

  static constexpr int kSlicedMipLevels = 2;
  static constexpr int kSlicedStraightTexels = 6;  // 1.5 texels of the last level, each side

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
  bool IsSliced() const { return border != glm::vec4(0.0f); }

  // Size in world units (zero for a non-positive density).
  glm::vec2 WorldSize() const {
    return pixelsPerUnit > 0.0f ? glm::vec2(rect.width, rect.height) / pixelsPerUnit
                                : glm::vec2(0.0f);
  }
};

}  // namespace kavo
