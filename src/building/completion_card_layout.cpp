/*
 * Works out where the results card fits beside, under or over the model and writes that to its
 * RectTransform. OnEnable measures how far the model's middle lies above its turntable point, and
 * Apply projects that middle to the screen on each late frame. Place then does the arithmetic in
 * screen pixels, with no state of its own, and Apply turns the answer back into canvas units. A
 * missing camera or model only means that the window's middle stands in for the model.
 */
#include "building/completion_card_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

CompletionCardLayout::Placement CompletionCardLayout::Place(glm::vec2 screen, glm::vec2 modelPixel,
                                                            glm::vec2 cardPixels, float topShare,
                                                            float bottomShare, float marginShare,
                                                            float modelGapShare) {
  Placement out;
  out.center = screen * 0.5f;
  // Written as a negated test so that NaN fails it too; the card then keeps the window's middle at
  // scale 1.
  if (!(screen.x > 0 && screen.y > 0 && cardPixels.x > 0 && cardPixels.y > 0))
    return out;
  const float shorter = std::min(screen.x, screen.y);
  const float margin = marginShare * shorter;
  // The part of the window the card may use at all.
  const float left = margin, right = screen.x - margin;
  const float bottom = bottomShare * shorter + margin;
  const float top = screen.y - topShare * shorter - margin;
  if (right <= left || top <= bottom)
    return out;
  const float gap = modelGapShare * shorter;
  const float mx = std::isfinite(modelPixel.x) ? modelPixel.x : screen.x * 0.5f;
  const float my = std::isfinite(modelPixel.y) ? modelPixel.y : screen.y * 0.5f;
  // Left of, right of, under and over the model.
  const std::array<Rect, 4> regions{
      Rect{left, bottom, std::min(right, mx - gap) - left, top - bottom},
      Rect{std::max(left, mx + gap), bottom, right - std::max(left, mx + gap), top - bottom},
      Rect{left, bottom, right - left, std::min(top, my - gap) - bottom},
      Rect{left, std::max(bottom, my + gap), right - left, top - std::max(bottom, my + gap)},
  };
  // On a 1920 by 1080 window with the default shares, the model in the middle and a card of 880 by
  // 700 pixels, margin is 27 and the usable height runs from 145.8 to 783. The left and right
  // regions are both 803.4 by 637.2, so the scale is 637.2 / 700, about 0.91, and the left one
  // wins as the first.
  float best = -1.0f;
  for (const Rect& r : regions) {
    if (r.width <= 0 || r.height <= 0)
      continue;
    const float scale = std::min({1.0f, r.width / cardPixels.x, r.height / cardPixels.y});
    // The small lead a later region needs keeps rounding noise from flipping the card between two
    // equal sides.
    if (scale > best + 1e-4f) {
      best = scale;
      out.scale = scale;
      out.center = r.Center();
    }
  }
  if (best < 0.0f) {
    // The model's gap covers everything (a tiny window): the card goes as big as the usable part
    // allows, in its middle.
    out.scale = std::min({1.0f, (right - left) / cardPixels.x, (top - bottom) / cardPixels.y});
    out.center = {(left + right) * 0.5f, (bottom + top) * 0.5f};
  }
  return out;
}

void CompletionCardLayout::Apply() {
  RectTransform* rt = card.Get();
  if (!rt)
    return;
  const glm::vec2 screen{static_cast<float>(Input::ScreenWidth()),
                         static_cast<float>(Input::ScreenHeight())};
  Canvas* canvas = rt->RootCanvas();
  const float unit = canvas ? canvas->ScaleFactor() : 1.0f;
  if (!(unit > 0))
    return;
  glm::vec2 modelPixel = screen * 0.5f;
  const Camera* cam = camera.Get();
  const GameObject* point = model.Get();
  if (cam && point) {
    const glm::vec3 p =
        cam->WorldToScreenPoint(point->transform().Position() + glm::vec3(0, modelRise_, 0));
    // Behind the camera the projected point means nothing, so the window's middle stays.
    if (p.z > 0)
      modelPixel = {p.x, p.y};
  }
  const Placement placed = Place(screen, modelPixel, designSize * unit, topShare, bottomShare,
                                 marginShare, modelGapShare);
  // The card hangs at the middle of the full-window overlay.
  // Written only when it moved, so that a window left alone can rest.
  const glm::vec2 position = (placed.center - screen * 0.5f) / unit;
  if (glm::any(glm::greaterThan(glm::abs(position - rt->AnchoredPosition()), glm::vec2(0.01f))) ||
      rt->SizeDelta() != designSize || rt->AnchorMin() != glm::vec2(0.5f))
    rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, designSize);
  // The rect stays at design size and the shrinking goes through the local scale, so the card's
  // contents shrink with it.
  const glm::vec3 scale{placed.scale, placed.scale, 1.0f};
  if (glm::any(glm::greaterThan(glm::abs(scale - rt->gameObject().transform().LocalScale()),
                                glm::vec3(1e-4f))))
    rt->gameObject().transform().SetLocalScale(scale);
}

void CompletionCardLayout::OnEnable() {
  // The model's middle, over its turntable point: measured once per showing (it only turns).
  modelRise_ = 0.0f;
  const GameObject* point = model.Get();
  if (!point)
    return;
  bool any = false;
  Bounds all;
  for (const auto& renderer : point->GetComponentsInChildren<MeshRenderer>(false)) {
    if (!renderer)
      continue;
    const Bounds b = renderer->WorldBounds();
    if (!any)
      all = b;
    else
      all.Encapsulate(b);
    any = true;
  }
  // A middle below the turntable point counts as no rise.
  if (any)
    modelRise_ = std::max(0.0f, all.center.y - point->transform().Position().y);
  Apply();
}

}  // namespace kavo
