/*
 * Places the content by measuring it: ContentBounds brings its world corners into the viewport's
 * space, and the normalised positions are computed from those bounds on each call, not stored.
 * Scrolling by wheel or distance becomes a new normalised position. Its setter clamps it, works
 * out the shift, lets MoveContent apply that through the content's anchored position, then
 * measures again and tells the listeners if the result differs.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

RectTransform* ScrollView::Viewport() const {
  if (auto v = viewport.Get())
    return v;
  return HasOwner() ? gameObject().GetComponent<RectTransform>().Get() : nullptr;
}

Rect ScrollView::ContentBounds() const {
  RectTransform* view = Viewport();
  RectTransform* c = content.Get();
  if (!view || !c)
    return {};
  glm::vec2 lo(INFINITY), hi(-INFINITY);
  for (auto& corner : c->WorldCorners()) {
    glm::vec2 p = glm::vec2(view->transform().InverseTransformPoint(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollView::VerticalNormalizedPosition() const {
  RectTransform* view = Viewport();
  if (!view || !content)
    return 1.0f;
  Rect v = view->rect();
  Rect b = ContentBounds();
  float hidden = b.height - v.height;
  // Written as a negation so that a NaN also ends here instead of reaching the division.
  if (!(hidden > 0.0f))
    return 1.0f;
  // For a viewport from -50 to 50 and content 300 high, 200 is hidden: content from -250 to 50
  // gives 200 / 200 = 1, content from -50 to 250 gives 0.
  return std::clamp((v.y - b.y) / hidden, 0.0f, 1.0f);
}

float ScrollView::HorizontalNormalizedPosition() const {
  RectTransform* view = Viewport();
  if (!view || !content)
    return 0.0f;
  Rect v = view->rect();
  Rect b = ContentBounds();
  float hidden = b.width - v.width;
  if (!(hidden > 0.0f))
    return 0.0f;
  return std::clamp((v.x - b.x) / hidden, 0.0f, 1.0f);
}

bool ScrollView::MoveContent(glm::vec2 delta) {
  RectTransform* view = Viewport();
  RectTransform* c = content.Get();
  if (!view || !c || delta == glm::vec2(0.0f) || !std::isfinite(delta.x) || !std::isfinite(delta.y))
    return false;
  // The move in the viewport's space, expressed in the space of the content's parent.
  glm::vec3 world = view->transform().TransformVector({delta.x, delta.y, 0.0f});
  // Used as it is when the content has no parent. Otherwise w = 0 below applies the parent's
  // rotation and scale but not its translation, since this is a move and not a point.
  glm::vec2 local(world);
  if (GameObject* parent = c->gameObject().Parent())
    local = glm::vec2(parent->transform().WorldToLocalMatrix() * glm::vec4(world, 0.0f));
  if (!std::isfinite(local.x) || !std::isfinite(local.y))
    return false;
  // The setter runs the layout at once, so bounds measured after this call show the move.
  c->SetAnchoredPosition(c->AnchoredPosition() + local);
  return true;
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
  if (!std::isfinite(position)) {
    Log::Warning("ScrollView: the position must be a finite number; ignored");
    return;
  }
  RectTransform* view = Viewport();
  if (!view || !content)
    return;
  position = std::clamp(position, 0.0f, 1.0f);
  float before = VerticalNormalizedPosition();
  Rect v = view->rect();
  Rect b = ContentBounds();
  float hidden = b.height - v.height;
  // Solves the position formula for the content's bottom edge: position 1 with 200 hidden and a
  // viewport bottom of -50 wants it at -250. Content that fits is aligned by its top edge instead.
  float delta =
      hidden > 0.0f ? (v.y - position * hidden) - b.y : (v.y + v.height) - (b.y + b.height);
  MoveContent({0.0f, delta});
  // Measured again rather than taken from the argument, so a refused move or a view already at its
  // end tells the listeners nothing.
  float after = VerticalNormalizedPosition();
  if (after != before)
    onValueChanged_.Invoke(this, "ScrollView value changed", after);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
  if (!std::isfinite(position)) {
    Log::Warning("ScrollView: the position must be a finite number; ignored");
    return;
  }
  RectTransform* view = Viewport();
  if (!view || !content)
    return;
  position = std::clamp(position, 0.0f, 1.0f);
  float before = HorizontalNormalizedPosition();
  Rect v = view->rect();
  Rect b = ContentBounds();
  float hidden = b.width - v.width;
  float delta = hidden > 0.0f ? (v.x - position * hidden) - b.x : v.x - b.x;
  MoveContent({delta, 0.0f});
  float after = HorizontalNormalizedPosition();
  // With both axes on, listeners get vertical positions only, so a sideways move stays silent.
  if (after != before && !vertical)
    onValueChanged_.Invoke(this, "ScrollView value changed", after);
}

void ScrollView::ScrollHorizontallyBy(float distance) {
  if (!horizontal || !std::isfinite(distance))
    return;
  RectTransform* view = Viewport();
  if (!view || !content)
    return;
  float hidden = ContentBounds().width - view->rect().width;
  if (!(hidden > 0.0f))
    return;
  // Moving the content right by d lowers the position by d / hidden.
  SetHorizontalNormalizedPosition(HorizontalNormalizedPosition() - distance / hidden);
}

void ScrollView::ScrollWheel(glm::vec2 steps) {
  if (!std::isfinite(steps.x) || !std::isfinite(steps.y))
    return;
  float across = steps.x;
  if (!vertical && across == 0.0f)
    across = -steps.y;  // down goes on to the right
  // Wheel up shows what lies above: the content moves down; right shows what lies right.
  if (vertical && steps.y != 0.0f)
    ScrollBy(-steps.y * scrollSensitivity);
  if (horizontal && across != 0.0f)
    ScrollHorizontallyBy(-across * scrollSensitivity);
}

// Becomes a change of position, so the setter's clamp stops it at both ends: with 200 hidden, a
// distance of -40 raises the position by 0.2.
void ScrollView::ScrollBy(float distance) {
  if (!vertical || !std::isfinite(distance))
    return;
  RectTransform* view = Viewport();
  if (!view || !content)
    return;
  float hidden = ContentBounds().height - view->rect().height;
  if (!(hidden > 0.0f))
    return;
  // Moving the content up by d lowers the position by d / hidden.
  SetVerticalNormalizedPosition(VerticalNormalizedPosition() - distance / hidden);
}

}  // namespace kavo
