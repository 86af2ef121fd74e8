/*
 * Limits the outline's width, gathers the visible renderers it marks and feeds its settings to the
 * visual hash.
 */
#include "platform/render/outline.h"

#include "platform/visual_hash.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/render/renderer.h"

namespace kavo {

void Outline::SetOutlineWidth(float width) {
  // NaN and infinities keep the old width; finite values are clamped, so 12 becomes 10 and -1
  // becomes 0.
  width_ = std::isfinite(width) ? std::clamp(width, 0.0f, 10.0f) : width_;
}

std::vector<Renderer*> Outline::Renderers() const {
  std::vector<Renderer*> out;
  if (!HasOwner())
    return out;
  for (auto& h : gameObject().GetComponentsInChildren<Renderer>())
    if (h->IsVisible())
      out.push_back(h.Get());
  return out;
}

void Outline::HashVisual(VisualHash& hash) const {
  hash.Add(static_cast<int>(mode_));
  hash.Add(color_);
  hash.Add(width_);
}

}  // namespace kavo
