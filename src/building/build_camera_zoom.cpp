/*
 * Scales the build camera's field of view by one zoom factor, which the wheel, a two-finger pinch
 * and a double tap change through SetZoom. Each late frame reads the three gestures in turn and
 * then writes the angle, so a gesture shows in the frame it arrives. The factor multiplies a base
 * angle looked up again every time, so the player's zoom survives a change of the window's layout.
 */
#include "building/build_camera_zoom.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "building/piece.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "shell/object_rotator_local.h"
#include "shell/orientation_layout.h"

namespace kavo {

void BuildCameraZoom::OnFirstFrame() {
  if (Camera* cam = camera.Get())
    ownFieldOfView_ = cam->FieldOfView();
}

float BuildCameraZoom::BaseFieldOfView() const {
  if (const OrientationLayout* layout = orientation.Get())
    return layout->IsLandscape() ? layout->landscapeCamera.fieldOfView
                                 : layout->portraitCamera.fieldOfView;
  return ownFieldOfView_;
}

void BuildCameraZoom::SetZoom(float zoom) {
  // std::clamp lets NaN through, and the relative changes made by the wheel would then never
  // recover.
  if (std::isnan(zoom))
    return;
  zoom_ = std::clamp(zoom, minZoom, std::max(minZoom, maxZoom));
}

void BuildCameraZoom::OnLateFrame() {
  Wheel();
  Pinch();
  DoubleTap();
  if (Camera* cam = camera.Get()) {
    // A base of 60 degrees spans 33 (zoom 0.55) to 81 (zoom 1.35).
    const float fov = std::clamp(BaseFieldOfView() * zoom_, 1.0f, 179.0f);
    if (cam->FieldOfView() != fov)
      cam->SetFieldOfView(fov);
  }
}

void BuildCameraZoom::Wheel() {
  const float steps = Input::ScrollDelta().y;
  if (steps == 0.0f || !std::isfinite(steps) || Input::IsPointerOverUi())
    return;
  // Up (away from the player) zooms in.
  SetZoom(zoom_ * std::pow(wheelStep, steps));
}

void BuildCameraZoom::Pinch() {
  const auto& touches = Input::Touches();
  int down = 0;
  glm::vec2 a{0.0f}, b{0.0f};
  for (const Touch& t : touches) {
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      continue;
    (down == 0 ? a : b) = t.position;
    if (++down == 2)
      break;
  }
  if (down < 2) {
    pinching_ = false;
    return;
  }
  const float distance = glm::distance(a, b);
  // The first frame with two fingers only records the start. Later frames scale from it, not from
  // the previous frame: fingers going from 100 to 150 pixels apart take zoom 1.0 to 0.67.
  if (!pinching_) {
    pinching_ = true;
    pinchStartDistance_ = distance;
    pinchStartZoom_ = zoom_;
    return;
  }
  // Fingers apart zoom in: the view narrows as the distance grows.
  if (pinchStartDistance_ > 1.0f && distance > 1.0f)
    SetZoom(pinchStartZoom_ * pinchStartDistance_ / distance);
}

bool BuildCameraZoom::OnEmptyFloor(glm::vec2 screen) const {
  if (Input::IsPointerOverUi())
    return false;
  const Camera* cam = camera.Get();
  if (!cam)
    return false;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(screen), hit))
    return true;
  const GameObject* object = hit.gameObject.Get();
  if (!object)
    return true;
  // A piece (its Piece may sit on the copy or on the child holding the mesh), or the turntable.
  if (object->GetComponentInParent<Piece>() || object->GetComponent<ObjectRotatorLocal>())
    return false;
  return true;
}

void BuildCameraZoom::DoubleTap() {
  if (!Input::PointerPressed() || Input::TouchCount() > 1)
    return;
  const glm::vec2 at = Input::PointerPosition();
  if (!OnEmptyFloor(at)) {
    // A tap on a piece breaks the pair, so floor, piece, floor is no double tap.
    hadTap_ = false;
    return;
  }
  const float now = Time::RealTimeSinceStart();
  if (hadTap_ && now - lastTapTime_ <= doubleTapSeconds &&
      glm::distance(at, lastTapAt_) <= doubleTapPixels) {
    // Forgetting the tap makes a quick third one start a new pair.
    hadTap_ = false;
    ResetZoom();
    return;
  }
  hadTap_ = true;
  lastTapTime_ = now;
  lastTapAt_ = at;
}

}  // namespace kavo
