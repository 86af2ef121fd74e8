/*
 * Builds sprites in one of two forms: a path with a stated size and no pixels, or RGBA bytes held
 * in memory, four per pixel. Solid fills a buffer and hands it to FromPixels, which refuses bytes
 * that do not match the size.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace kavo {

namespace {
// A negative side becomes 0, which also keeps the casts to size_t below from turning it into a
// huge count.
glm::ivec2 NonNegative(glm::ivec2 size) {
  return {std::max(size.x, 0), std::max(size.y, 0)};
}
}  // namespace

std::shared_ptr<Sprite> Sprite::FromFile(std::string name, std::string path, glm::ivec2 size) {
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->path_ = std::move(path);
  s->size_ = NonNegative(size);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(std::string name, glm::ivec2 size,
                                           std::vector<std::uint8_t> rgba) {
  size = NonNegative(size);
  // Widened before multiplying, so that large sides do not overflow int.
  std::size_t expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u;
  if (rgba.size() != expected) {
    Log::Error("Sprite '" + name + "': " + std::to_string(rgba.size()) +
               " bytes of pixels for a picture of " + std::to_string(size.x) + "x" +
               std::to_string(size.y) + " (expected " + std::to_string(expected) + ")");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->name_ = std::move(name);
  s->size_ = size;
  s->pixels_ = std::move(rgba);
  return s;
}

std::shared_ptr<Sprite> Sprite::Solid(std::string name, glm::ivec2 size, glm::vec4 color) {
  size = NonNegative(size);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) *
                               4u);
  std::uint8_t c[4];
  // Clamped, then rounded to the nearest byte: 0.5 gives 127.5 and is stored as 128.
  for (int i = 0; i < 4; ++i)
    c[i] = static_cast<std::uint8_t>(std::lround(std::clamp(color[i], 0.0f, 1.0f) * 255.0f));
  for (std::size_t i = 0; i < px.size(); ++i)
    px[i] = c[i % 4];
  return FromPixels(std::move(name), size, std::move(px));
}

}  // namespace kavo
