/*
 * Builds sprites from a file path, raw pixels or a single colour, all through one helper that
 * gives each sprite its own texture and a rectangle covering it. File sprites record only the path
 * and the given size; no pixels are loaded here. Solid colours pass through FromPixels and its
 * size check.
 */
#include "platform/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace kavo {

namespace {
// Runs before sizes are cast to size_t, where -1 would wrap to a huge count.
glm::ivec2 NonNegative(glm::ivec2 size) {
  return {std::max(size.x, 0), std::max(size.y, 0)};
}

std::shared_ptr<Sprite> Make(std::string name, std::string path, glm::ivec2 size,
                             std::vector<std::uint8_t> rgba) {
  auto texture = std::make_shared<Texture>();
  texture->name = name;
  texture->path = std::move(path);
  texture->width = size.x;
  texture->height = size.y;
  texture->rgba = std::move(rgba);
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = std::move(texture);
  s->rect = Rect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
  return s;
}
}  // namespace

const std::string& Sprite::Path() const {
  // A static empty string gives the returned reference something lasting to refer to when there is
  // no texture.
  static const std::string none;
  return texture ? texture->path : none;
}

const std::vector<std::uint8_t>& Sprite::Pixels() const {
  static const std::vector<std::uint8_t> none;
  return texture ? texture->rgba : none;
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string path, glm::ivec2 size) {
  return Make(std::move(name), std::move(path), NonNegative(size), {});
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, glm::ivec2 size,
                                           std::vector<std::uint8_t> rgba) {
  size = NonNegative(size);
  // Four bytes per pixel, so 2x3 needs 24. Widening before multiplying keeps large sizes from
  // overflowing int.
  std::size_t expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u;
  if (rgba.size() != expected) {
    Log::Error("Sprite '" + name + "': " + std::to_string(rgba.size()) +
               " bytes of pixels for a picture of " + std::to_string(size.x) + "x" +
               std::to_string(size.y) + " (expected " + std::to_string(expected) + ")");
    return nullptr;
  }
  return Make(std::move(name), "", size, std::move(rgba));
}

std::shared_ptr<Sprite> Sprite::Solid(std::string name, glm::ivec2 size, glm::vec4 color) {
  size = NonNegative(size);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                               4u);
  std::uint8_t c[4];
  // Clamps, then rounds to the nearest byte: 0.5 gives 127.5 and so 128, while 1.2 gives 255.
  for (int i = 0; i < 4; ++i)
    c[i] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = c[i % 4];
  return FromPixels(std::move(name), size, std::move(px));
}

}  // namespace kavo
