#include "platform/ui/nine_slice.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite.h"

namespace kavo {

namespace {

// One axis: from `lo` to `hi` in the rectangle, borders of `first` and `last` texels out of
// `texels`, drawn at `density` texels per unit.
void Axis(float lo, float hi, float first, float last, float texels, float density, float uvLo,
          float uvHi, std::array<float, 4>& at, std::array<float, 4>& uv) {
  first = std::max(first, 0.0f);
  last = std::max(last, 0.0f);
  float a = density > 0.0f ? first / density : 0.0f;
  float b = density > 0.0f ? last / density : 0.0f;
  const float span = std::max(hi - lo, 0.0f);
  if (a + b > span && a + b > 0.0f) {
    const float k = span / (a + b);
    a *= k;
    b *= k;
  }
  at = {lo, lo + a, hi - b, hi};
  const float perTexel = texels > 0.0f ? (uvHi - uvLo) / texels : 0.0f;
  uv = {uvLo, uvLo + first * perTexel, uvHi - last * perTexel, uvHi};
}

}  // namespace

NineSlice NineSlice::For(const Sprite& sprite, const Rect& rect, glm::vec2 uvMin, glm::vec2 uvMax) {
  NineSlice s;
  const glm::vec4& b = sprite.border;
  Axis(rect.x, rect.x + rect.width, b.x, b.z, sprite.rect.width, sprite.pixelsPerUnit, uvMin.x,
       uvMax.x, s.x, s.u);
  Axis(rect.y, rect.y + rect.height, b.y, b.w, sprite.rect.height, sprite.pixelsPerUnit, uvMin.y,
       uvMax.y, s.y, s.v);
  return s;
}

}  // namespace kavo
