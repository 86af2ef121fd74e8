#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class BuildSceneFraming;
class Camera;
class GameObject;
class OrientationLayout;

// Zooms the build camera: the mouse wheel, a two-finger pinch and the + and - buttons narrow or
// widen its view between minZoom and maxZoom (shares of the view the scene lays out for the
// window); a double tap on empty floor brings the view back. Pieces, the turntable and the
// interface keep their own presses. When the Find marker points at a piece, the view glides
// to it: closer when the piece shows smaller than a fingertip, and moved when the piece lies
// outside the view. A glide ends by itself; the player's own zoom takes over from it.
class BuildCameraZoom : public ComponentT<BuildCameraZoom> {
 public:
  Handle<Camera> camera;
  // Where the view the window lays out comes from (the camera's own view without it).
  Handle<OrientationLayout> orientation;
  // Moves the camera from its framed spot (without it the view only zooms).
  Handle<BuildSceneFraming> framing;
  float minZoom = 0.55f;
  float maxZoom = 1.35f;
  // Share of the view kept per wheel step in.
  float wheelStep = 0.9f;
  // Share of the view kept per press of the + button.
  float buttonStep = 0.8f;
  // Smallest size, in millimetres of screen, the Find view gives the found piece.
  float foundPieceMillimetres = 8.0f;
  // Seconds a glide to a found piece takes.
  float findGlideSeconds = 0.35f;
  // Most seconds and pixels between the two taps of a double tap.
  float doubleTapSeconds = 0.35f;
  float doubleTapPixels = 40.0f;

  void OnFirstFrame() override;
  void OnLateFrame() override;

  float Zoom() const { return zoom_; }
  // Sets the zoom, kept within the limits (a value that is not a number leaves it).
  void SetZoom(float zoom);
  // Back to the framed view: no zoom, no move.
  void ResetZoom();
  // The + and - buttons: one step closer or further, as the player's own zoom.
  void ZoomIn() { PlayerZoom(zoom_ * buttonStep); }
  void ZoomOut() { PlayerZoom(buttonStep > 0.0f ? zoom_ / buttonStep : zoom_); }
  // Glides the zoom and the camera's move from its framed spot to these over `seconds` (at once
  // for no time).
  void GlideTo(float zoom, const glm::vec3& offset, float seconds);
  bool Gliding() const { return gliding_; }
  // Brings `piece` into the view: closer while it shows smaller than foundPieceMillimetres,
  // and moved to the middle of the free part of the screen when it lies outside it.
  void BringIntoView(const GameObject& piece);
  float BaseFieldOfView() const;

 private:
  // A zoom the player asks for: a glide ends; zooming out takes the view back towards the
  // framed spot, all the way once the whole scene shows.
  void PlayerZoom(float zoom);
  void Glide();
  void FollowFindMarker();
  void Wheel();
  void Pinch();
  void DoubleTap();
  // Whether a press at `screen` lands on the floor or on nothing: not on a piece, the
  // turntable or the interface.
  bool OnEmptyFloor(glm::vec2 screen) const;
  glm::vec3 Offset() const;
  void SetOffset(const glm::vec3& offset);

  float zoom_ = 1.0f;
  float ownFieldOfView_ = 60.0f;
  bool pinching_ = false;
  float pinchStartDistance_ = 0.0f;
  float pinchStartZoom_ = 1.0f;
  bool hadTap_ = false;
  float lastTapTime_ = 0.0f;
  glm::vec2 lastTapAt_{0.0f};
  bool gliding_ = false;
  float glideTime_ = 0.0f, glideSeconds_ = 0.0f;
  float glideFromZoom_ = 1.0f, glideToZoom_ = 1.0f;
  glm::vec3 glideFromOffset_{0.0f}, glideToOffset_{0.0f};
  // The piece the Find marker pointed at when the view last went to it.
  Handle<GameObject> followed_;
};

}  // namespace kavo
