/*
 * Moves the arrow each frame, then compares the search hint's target with the piece outlined now.
 * A new target moves the outline over; the same target is watched until it is dragged or has moved
 * too far, and is then remembered as dismissed.
 */
#include "building/hint_marker.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "platform/render/outline.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

void HintMarker::OnFrame() {
  Bounce();
  FollowTarget();
}

void HintMarker::Bounce() {
  RectTransform* rt = arrow.Get();
  if (!rt)
    return;
  time_ += Time::UnscaledDeltaTime();
  // After one second at 1.6 bounces the phase is 0.6, and the lift is sin(0.6 pi), about 0.95 of
  // the full height.
  const float phase = std::fmod(time_ * bouncesPerSecond, 1.0f);
  // A ball's bounce: quick off the piece, slow at the top.
  const float lift = std::sin(phase * 3.14159265f);
  rt->SetAnchoredPosition({0.0f, bounceHeight * lift});
}

void HintMarker::FollowTarget() {
  SearchHintUI* hint = SearchHintUI::Instance();
  GameObject* target = hint ? hint->target.Get() : nullptr;
  if (target && !target->ActiveInHierarchy())
    target = nullptr;
  if (target != outlined_.Get()) {
    DropOutline();
    if (target != dismissed_.Get())
      dismissed_ = {};
    // A handle still set here means the target is the dismissed piece, which must stay without an
    // outline.
    if (target && !dismissed_) {
      outlined_ = Handle<GameObject>(target);
      outlinedAt_ = target->transform().Position();
      outline_ = target->AddComponent<Outline>();
      outline_->SetOutlineColor(outlineColor);
      outline_->SetOutlineWidth(6.0f);
    }
    return;
  }
  if (!target)
    return;
  // The Piece may sit above or below the target, so both directions are checked for a drag.
  const Handle<Piece> piece = target->GetComponentInParent<Piece>();
  const Handle<Piece> inside = target->GetComponentInChildren<Piece>();
  const bool dragged = (piece && piece->isDragging) || (inside && inside->isDragging);
  if (dragged || glm::distance(target->transform().Position(), outlinedAt_) > movedDistance) {
    DropOutline();
    dismissed_ = Handle<GameObject>(target);
  }
}

void HintMarker::DropOutline() {
  if (Outline* own = outline_.Get())
    GameObject::Destroy(own);
  outline_ = {};
  outlined_ = {};
}

}  // namespace kavo
