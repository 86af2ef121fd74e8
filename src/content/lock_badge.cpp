#include "content/lock_badge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/glm.hpp>

namespace kavo {
namespace {

// Signed distance to a rounded rectangle centred at c with half size h and corner radius r.
float RoundedBox(glm::vec2 p, glm::vec2 c, glm::vec2 h, float r) {
  const glm::vec2 q = glm::abs(p - c) - h + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

}  // namespace

std::shared_ptr<Sprite> LockBadge::Make(int pixels) {
  const int n = std::max(pixels, 16);
  const glm::vec4 outline(0.12f, 0.1f, 0.08f, 1.0f), gold(1.0f, 0.78f, 0.2f, 1.0f),
      steel(0.78f, 0.8f, 0.84f, 1.0f);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4), 0);
  const float s = static_cast<float>(n);
  const float edge = 0.035f * s;  // outline width
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Rows run from the bottom up; p in pixels from the lower left corner.
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      const float body = RoundedBox(p, {0.5f * s, 0.33f * s}, {0.36f * s, 0.27f * s}, 0.08f * s);
      const glm::vec2 ringCentre(0.5f * s, 0.6f * s);
      const float ring = std::abs(glm::length(p - ringCentre) - 0.22f * s) - 0.06f * s;
      // The shackle's half ring above the body (its legs are inside the body).
      const float shackle = p.y >= ringCentre.y ? ring : 1e9f;
      const float hole =
          std::min(glm::length(p - glm::vec2(0.5f * s, 0.37f * s)) - 0.06f * s,
                   RoundedBox(p, {0.5f * s, 0.27f * s}, {0.025f * s, 0.08f * s}, 0.02f * s));
      glm::vec4 px(0.0f);
      if (body <= 0.0f)
        px = hole <= 0.0f ? outline : (body > -edge ? outline : gold);
      else if (shackle <= 0.0f)
        px = shackle > -edge ? outline : steel;
      else if (std::min(body, shackle) <= edge)
        px = outline;
      const std::size_t i = static_cast<std::size_t>((y * n + x) * 4);
      for (int k = 0; k < 4; ++k)
        rgba[i + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(std::clamp(px[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  return Sprite::FromPixels("Lock", {n, n}, std::move(rgba));
}

}  // namespace kavo
