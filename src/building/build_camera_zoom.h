#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class Camera;
class OrientationLayout;

// Zooms the build camera: the mouse wheel and a two-finger pinch narrow or widen its view
// between minZoom and maxZoom (shares of the view the scene lays out for the window); a double
// tap on empty floor brings the view back. Pieces, the turntable and the interface keep their
// own presses.
class BuildCameraZoom : public ComponentT<BuildCameraZoom> {
 public:
  Handle<Camera> camera;
  // Where the view the window lays out comes from (the camera's own view without it).
  Handle<OrientationLayout> orientation;
  float minZoom = 0.55f;
  float maxZoom = 1.35f;
  // Share of the view kept per wheel step in.
  float wheelStep = 0.9f;
  // Most seconds and pixels between the two taps of a double tap.
  float doubleTapSeconds = 0.35f;
  float doubleTapPixels = 40.0f;

  void OnFirstFrame() override;
  void OnLateFrame() override;

  float Zoom() const { return zoom_; }
  // Sets the zoom, kept within the limits (a value that is not a number leaves it).
  void SetZoom(float zoom);
  void ResetZoom() { SetZoom(1.0f); }

 private:
  void Wheel();
  void Pinch();
  void DoubleTap();
  // Whether a press at `screen` lands on the floor or on nothing: not on a piece, the
  // turntable or the interface.
  bool OnEmptyFloor(glm::vec2 screen) const;
  float BaseFieldOfView() const;

  float zoom_ = 1.0f;
  float ownFieldOfView_ = 60.0f;
  bool pinching_ = false;
  float pinchStartDistance_ = 0.0f;
  float pinchStartZoom_ = 1.0f;
  bool hadTap_ = false;
  float lastTapTime_ = 0.0f;
  glm::vec2 lastTapAt_{0.0f};
};

}  // namespace kavo
