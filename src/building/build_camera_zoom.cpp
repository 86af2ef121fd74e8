/*
 * Turns the wheel, pinches, double taps and changes of the Find marker's target into one zoom
 * factor, and writes the camera's field of view from it in the late frame. The factor multiplies
 * the base view of the current orientation, so a smaller factor looks closer. Moves of the camera
 * are not made here: they go as an offset to the framing component, which adds them to its framed
 * spot. Wheel, pinch and buttons pass through PlayerZoom, which ends a glide, while BringIntoView
 * starts one and Glide advances it.
 */
#include "building/build_camera_zoom.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "building/brick_constructor_manager.h"
#include "building/build_scene_framing.h"
#include "building/floor_piece_scale.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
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
  // Read once, before OnLateFrame overwrites the camera's view; reading it back later would
  // multiply the zoom in again.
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
  // clamp hands a NaN back unchanged, and the zoom steps multiply the current value, so one NaN
  // would stay for good.
  if (std::isnan(zoom))
    return;
  // The inner max keeps the bounds in order, which clamp requires; a maxZoom below minZoom pins
  // the zoom to minZoom.
  zoom_ = std::clamp(zoom, minZoom, std::max(minZoom, maxZoom));
}

void BuildCameraZoom::ResetZoom() {
  // The glide ends first, or its next step would overwrite the reset.
  gliding_ = false;
  SetZoom(1.0f);
  SetOffset(glm::vec3(0.0f));
}

glm::vec3 BuildCameraZoom::Offset() const {
  const BuildSceneFraming* frame = framing.Get();
  return frame ? frame->Offset() : glm::vec3(0.0f);
}

void BuildCameraZoom::SetOffset(const glm::vec3& offset) {
  if (BuildSceneFraming* frame = framing.Get(); frame && frame->Offset() != offset)
    frame->SetOffset(offset);
}

void BuildCameraZoom::PlayerZoom(float zoom) {
  gliding_ = false;
  const float before = zoom_;
  SetZoom(zoom);
  // Compares the clamped results, so a step out at the limit leaves the offset alone. Below 1 the
  // offset shrinks with the zoom still left: from 0.6 to 0.8 it keeps 0.2 / 0.4, or half.
  if (!(zoom_ > before))
    return;
  // Further out, the view comes back towards the framed spot: all the way once the whole
  // scene shows again, so that nothing of the tray stays cut off at the edge.
  if (zoom_ >= 1.0f || before >= 1.0f)
    SetOffset(glm::vec3(0.0f));
  else
    SetOffset(Offset() * ((1.0f - zoom_) / (1.0f - before)));
}

void BuildCameraZoom::GlideTo(float zoom, const glm::vec3& offset, float seconds) {
  if (std::isnan(zoom) || !std::isfinite(offset.x) || !std::isfinite(offset.y) ||
      !std::isfinite(offset.z))
    return;
  // Starts from the view as it stands, so a new target during a glide carries on without a jump.
  glideFromZoom_ = zoom_;
  glideFromOffset_ = Offset();
  // Clamped like SetZoom does, because BringIntoView compares against this target while a glide
  // runs.
  glideToZoom_ = std::clamp(zoom, minZoom, std::max(minZoom, maxZoom));
  glideToOffset_ = offset;
  glideTime_ = 0.0f;
  glideSeconds_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
  gliding_ = true;
  // The first step is taken here, so a glide of no time is finished when this returns.
  Glide();
}

void BuildCameraZoom::Glide() {
  if (!gliding_)
    return;
  // Unscaled time keeps the glide moving when the game's time is slowed or stopped.
  glideTime_ += glideSeconds_ > 0.0f ? Time::UnscaledDeltaTime() : 0.0f;
  const float share =
      glideSeconds_ > 0.0f ? std::clamp(glideTime_ / glideSeconds_, 0.0f, 1.0f) : 1.0f;
  // Eased in and out: the view starts and stops gently.
  const float eased = share * share * (3.0f - 2.0f * share);
  // A quarter of the way through the time, eased is 0.0625 * 2.5, about 0.16; halfway it is 0.5.
  SetZoom(glideFromZoom_ + (glideToZoom_ - glideFromZoom_) * eased);
  SetOffset(glideFromOffset_ + (glideToOffset_ - glideFromOffset_) * eased);
  gliding_ = share < 1.0f;
}

void BuildCameraZoom::BringIntoView(const GameObject& piece) {
  const Camera* cam = camera.Get();
  if (!cam)
    return;
  const float w = static_cast<float>(std::max(1, Input::ScreenWidth()));
  const float h = static_cast<float>(std::max(1, Input::ScreenHeight()));
  const glm::vec3 center = piece.transform().Position() +
                           BrickConstructorManager::GetRendererCenterOffsetAndSize(piece).first;
  const float size = FloorPieceScale::LongestSide(piece);
  const BuildSceneFraming* frame = framing.Get();
  // Where the camera stands once a glide under way has ended, looking as it does now.
  const glm::vec3 offset = gliding_ ? glideToOffset_ : Offset();
  const glm::vec3 from = frame ? frame->FramedPosition() + offset : cam->transform().Position();
  const Transform& view = cam->transform();
  const glm::vec3 to = center - from;
  const float depth = glm::dot(to, view.Forward());
  // The divisions by depth below need a piece in front of the near plane; the negated test turns
  // away a NaN too.
  if (!(depth > cam->NearClipPlane()) || !std::isfinite(depth))
    return;
  const float base = BaseFieldOfView();
  float zoom = gliding_ ? glideToZoom_ : zoom_;
  // Closer while the piece shows smaller than wanted.
  const float dpi = Input::Dpi() > 0.0f ? Input::Dpi() : BrickConstructorManager::kFallbackDpi;
  // Millimetres to pixels through inches: 8 mm at 160 dots per inch is about 50 pixels.
  const float wanted = foundPieceMillimetres / 25.4f * dpi;
  const float half = std::tan(glm::radians(base * zoom) * 0.5f);
  if (size > 0.0f && wanted > 0.0f && size * h / (2.0f * depth * half) < wanted) {
    // Solves the size formula above for the angle at which the piece measures exactly `wanted`
    // pixels. With a base of 60 degrees, an angle of 30 asks for zoom 0.5, which the clamp below
    // raises to a minZoom of 0.55.
    const float fits = glm::degrees(2.0f * std::atan(size * h / (2.0f * depth * wanted)));
    zoom = std::min(zoom, fits / std::max(base, 1e-3f));
  }
  zoom = std::clamp(zoom, minZoom, std::max(minZoom, maxZoom));
  // Moved when the piece would lie outside the middle of the free part of the screen (the
  // marker over it included).
  glm::vec3 moved = offset;
  if (frame) {
    // Uses the new zoom, since narrowing the view pushes the piece further from the centre. x and
    // y run from -1 to 1 across the screen.
    const float ky = std::tan(glm::radians(base * zoom) * 0.5f);
    const float kx = ky * w / h;
    const float x = glm::dot(to, view.Right()) / (depth * kx);
    const float y = glm::dot(to, view.Up()) / (depth * ky);
    const Rect free = frame->FreeRect();
    const float l = 2.0f * free.x / w - 1.0f, r = 2.0f * (free.x + free.width) / w - 1.0f;
    const float b = 2.0f * free.y / h - 1.0f, t = 2.0f * (free.y + free.height) / h - 1.0f;
    const float marginX = 0.06f * (r - l), marginY = 0.06f * (t - b);
    if (x < l + marginX || x > r - marginX || y < b + marginY || y > t - 3.0f * marginY) {
      const float cx = 0.5f * (l + r), cy = 0.5f * (b + t);
      // Right and up are perpendicular to the view direction, so depth stays the same and the
      // shift is exact. With x 0.9, cx 0.1, depth 10 and kx 0.5 the camera moves 4 units right.
      moved += view.Right() * ((x - cx) * depth * kx) + view.Up() * ((y - cy) * depth * ky);
    }
  }
  if (zoom != (gliding_ ? glideToZoom_ : zoom_) || moved != offset)
    GlideTo(zoom, moved, findGlideSeconds);
}

void BuildCameraZoom::FollowFindMarker() {
  const SearchHintUI* hint = SearchHintUI::Instance();
  GameObject* target = hint ? hint->target.Get() : nullptr;
  // Acts only when the target changes, so the player can zoom elsewhere while the marker stays on
  // the same piece.
  if (target == followed_.Get())
    return;
  followed_ = target ? Handle<GameObject>(target) : Handle<GameObject>();
  if (target)
    BringIntoView(*target);
}

void BuildCameraZoom::OnLateFrame() {
  // Runs before the input, so that a player's zoom in the same frame ends the glide just started.
  FollowFindMarker();
  Wheel();
  Pinch();
  DoubleTap();
  Glide();
  if (Camera* cam = camera.Get()) {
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
  PlayerZoom(zoom_ * std::pow(wheelStep, steps));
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
    // Forgets the start when a finger lifts, so the next pinch measures from its own distance.
    pinching_ = false;
    return;
  }
  const float distance = glm::distance(a, b);
  if (!pinching_) {
    // The first frame only records the start. Later frames scale from it and not from the previous
    // frame: 200 pixels spread to 400 halve the starting zoom.
    pinching_ = true;
    pinchStartDistance_ = distance;
    pinchStartZoom_ = zoom_;
    return;
  }
  // Fingers apart zoom in: the view narrows as the distance grows.
  if (pinchStartDistance_ > 1.0f && distance > 1.0f)
    PlayerZoom(pinchStartZoom_ * pinchStartDistance_ / distance);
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
    // A press on a piece, the turntable or the interface breaks the pair, so taps on either side
    // of it don't count as double.
    hadTap_ = false;
    return;
  }
  const float now = Time::RealTimeSinceStart();
  if (hadTap_ && now - lastTapTime_ <= doubleTapSeconds &&
      glm::distance(at, lastTapAt_) <= doubleTapPixels) {
    // Cleared so that a third quick tap begins a new pair.
    hadTap_ = false;
    ResetZoom();
    return;
  }
  hadTap_ = true;
  lastTapTime_ = now;
  lastTapAt_ = at;
}

}  // namespace kavo
