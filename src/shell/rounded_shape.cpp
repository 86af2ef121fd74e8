#include "shell/rounded_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace kavo {
namespace {

constexpr float kDensity = 0.5f;  // sprite pixels per canvas unit
constexpr int kMaxSide = 512;     // of the shape as drawn, in sprite pixels
constexpr int kMiddle = 2;        // pixels between the borders, stretched to the shape's size

// The picture of a rounded rectangle `w` x `h` pixels with corners of radius `r`, a rim `rim`
// pixels wide and a lip along its bottom `lip` pixels high. Every pixel depends only on its
// distance to the nearest edges, so a narrower picture holds the same corners and edges.
std::vector<std::uint8_t> Draw(int w, int h, float r, float rim, float lip) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Distance outside the rounded rectangle, from the pixel centre.
      const float px = static_cast<float>(x) + 0.5f;
      const float py = static_cast<float>(y) + 0.5f;
      const float dx = std::max({r - px, px - (static_cast<float>(w) - r), 0.0f});
      const float dy = std::max({r - py, py - (static_cast<float>(h) - r), 0.0f});
      const float outside = std::sqrt(dx * dx + dy * dy) - r;
      const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
      float shade = py < lip ? 0.78f : 1.0f;  // rows run bottom to top
      if (rim > 0.0f) {
        // Distance inside the rounded rectangle's edge.
        const float qx =
            std::fabs(px - 0.5f * static_cast<float>(w)) - (0.5f * static_cast<float>(w) - r);
        const float qy =
            std::fabs(py - 0.5f * static_cast<float>(h)) - (0.5f * static_cast<float>(h) - r);
        const float edge = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) +
                                     std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                           std::min(std::max(qx, qy), 0.0f) - r;
        const float onRim = std::clamp(rim + 0.5f + edge, 0.0f, 1.0f);
        shade = shade + (0.42f - shade) * onRim;
      }
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x)) *
                              4];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(255.0f * shade));
      p[3] = static_cast<std::uint8_t>(std::lround(255.0f * coverage));
    }
  }
  return rgba;
}

// One axis of the picture: `full` pixels of the shape, borders of `first` and `last` pixels.
// A shape longer than two borders and the middle is cut to them; a shorter one keeps its full
// length and stretches whole along this axis (no border).
struct Cut {
  int length;
  float first, last;
};
Cut CutAxis(int full, float first, float last) {
  const int length = static_cast<int>(first + last) + kMiddle;
  if (full <= length)
    return {full, 0.0f, 0.0f};
  return {length, first, last};
}

}  // namespace

std::shared_ptr<const Sprite> RoundedShape::Make(glm::vec2 size, float radius, bool raised,
                                                 float border) {
  float scale = kDensity;
  const float longest = std::max(size.x, size.y);
  if (longest * scale > kMaxSide)
    scale = kMaxSide / longest;
  const int w = std::max(4, static_cast<int>(std::lround(size.x * scale)));
  const int h = std::max(4, static_cast<int>(std::lround(size.y * scale)));
  const float r = std::clamp(radius * scale, 1.0f, 0.5f * static_cast<float>(std::min(w, h)));
  const float rim = std::max(0.0f, border * scale);
  // The lip's height follows the shape's height.
  const float lip = raised ? std::max(2.0f, 0.09f * static_cast<float>(h)) : 0.0f;

  // Borders hold the corners, the rim and the lip, then a straight run of the edge.
  const float side = std::ceil(std::max(r, rim)) + Sprite::kSlicedStraightTexels;
  const float bottom = std::ceil(std::max({r, rim, lip})) + Sprite::kSlicedStraightTexels;
  const Cut across = CutAxis(w, side, side);
  const Cut up = CutAxis(h, bottom, side);

  // Shapes that differ only in a length their picture stretches share it. A picture lives as
  // long as an image shows it.
  using Key = std::tuple<int, int, int, int, int, int>;
  static std::map<Key, std::weak_ptr<const Sprite>> cache;
  const Key key{across.first > 0.0f ? 0 : w,
                up.first > 0.0f ? 0 : h,
                static_cast<int>(std::lround(r * 4)),
                static_cast<int>(std::lround(rim * 4)),
                static_cast<int>(std::lround(lip * 4)),
                static_cast<int>(std::lround(scale * 4096))};
  if (auto it = cache.find(key); it != cache.end())
    if (auto kept = it->second.lock())
      return kept;

  auto sprite = Sprite::FromPixels(
      "Rounded " + std::to_string(across.length) + "x" + std::to_string(up.length),
      {across.length, up.length}, Draw(across.length, up.length, r, rim, lip));
  if (!sprite)
    return nullptr;
  sprite->border = {across.first, up.first, across.last, up.last};
  sprite->pixelsPerUnit = scale;  // so that corners keep the size they have in the shape
  if (cache.size() >= 256)        // a window dragged through many sizes
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  cache[key] = sprite;
  return sprite;
}

void RoundedShape::Fit() {
  auto image = gameObject().GetComponent<Image>();
  auto rect = gameObject().GetComponent<RectTransform>();
  if (!image || !rect)
    return;
  const glm::vec2 size = rect->rect().Size();
  if (!(size.x >= 1.0f && size.y >= 1.0f))
    return;
  const glm::ivec2 rounded{static_cast<int>(std::lround(size.x)),
                           static_cast<int>(std::lround(size.y))};
  if (rounded == drawn_)
    return;
  drawn_ = rounded;
  image->sprite = Make(size, radius, raised, border);
}

}  // namespace kavo
