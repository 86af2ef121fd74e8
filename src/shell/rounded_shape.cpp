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
constexpr int kMaxSide = 512;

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
  using Key = std::tuple<int, int, int, bool, int>;
  static std::map<Key, std::shared_ptr<const Sprite>> cache;
  const Key key{w, h, static_cast<int>(std::lround(r * 4)), raised,
                static_cast<int>(std::lround(rim * 4))};
  if (auto it = cache.find(key); it != cache.end())
    return it->second;

  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  const float lip = raised ? std::max(2.0f, 0.09f * static_cast<float>(h)) : 0.0f;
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
  auto sprite = Sprite::FromPixels("Rounded " + std::to_string(w) + "x" + std::to_string(h), {w, h},
                                   std::move(rgba));
  if (cache.size() >= 256)  // a window dragged through many sizes
    cache.clear();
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
