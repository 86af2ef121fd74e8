#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kavo {

// A picture for images and sprite renderers: either an image file (loaded by the backend that
// draws it) or pixels made by the game, RGBA with 8 bits per channel, rows bottom to top.
// A data asset, shared through std::shared_ptr<const Sprite>.
class Sprite {
 public:
  // An image file; the size is the picture's size in pixels as the content declares it.
  static std::shared_ptr<Sprite> FromFile(std::string name, std::string path, glm::ivec2 size);
  // Generated pixels; null (and logged) when the pixel count does not match the size.
  static std::shared_ptr<Sprite> FromPixels(std::string name, glm::ivec2 size,
                                            std::vector<std::uint8_t> rgba);
  // A picture of one colour.
  static std::shared_ptr<Sprite> Solid(std::string name, glm::ivec2 size, glm::vec4 color);

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  bool IsGenerated() const { return path_.empty(); }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  glm::ivec2 Size() const { return size_; }
  int Width() const { return size_.x; }
  int Height() const { return size_.y; }

 private:
  std::string name_;
  std::string path_;
  std::vector<std::uint8_t> pixels_;
  glm::ivec2 size_{0};
};

}  // namespace kavo
