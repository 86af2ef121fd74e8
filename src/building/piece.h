#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace kavo {

class Camera;
class GameObject;
class Rigidbody;
struct Contact;

// A piece on the floor. A press picks it up and it follows the pointer along a horizontal
// plane; a release drops it. A press and release close together on screen are a tap, and a tap
// on the piece the model needs next (or on one interchangeable with it) places that brick.
// A tap on a piece that does not fit shakes it briefly and plays a soft "no". A dragged piece
// that hits a wall bounces back.
class Piece : public ComponentT<Piece> {
 public:
  // Index of this piece among the working copies (and of its brick in the model).
  std::int32_t PieceId = 0;
  // The camera pieces are seen and dragged through (tagged "PieceCamera"), shared by all, is
  // the session's `build.pieceCamera`.
  Handle<Rigidbody> rb;
  bool isDragging = false;
  glm::vec3 targetPosition{0.0f};
  // World height of the drag plane.
  float dragHeight = 0.2f;
  // Share of the remaining distance closed per second while dragged.
  float moveSmoothness = 10.0f;
  // Fastest a drag may move the piece, in world units per second: a quick swipe through the
  // pile nudges the others instead of flinging them out of the tray.
  float maxDragSpeed = 6.0f;
  // Inches of screen between press and release below which a release is a tap.
  float tapThreshold = 0.1f;
  glm::vec3 pointerDownPos{0.0f};
  bool isPotentialTap = false;
  // Speed a dragged piece bounces off a wall with.
  float bounceForce = 2.0f;
  // Sideways speed of the shake after a tap on a piece that does not fit.
  float shakeSpeed = 0.9f;
  // Sound of a tap on a piece that does not fit (throttled like every sound).
  static constexpr int kWrongTapSound = 5;
  // Back-and-forth swings of the shake, and the seconds each lasts.
  static constexpr int kShakeSwings = 6;
  static constexpr float kShakeSwingSeconds = 0.04f;

  void OnFirstFrame() override;
  void OnPointerPressed() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnPointerReleased() override { ActivatePiece(); }
  void OnContactBegin(const Contact& contact) override;

  // Drops the piece and, for a tap on a matching piece, places the next brick.
  void ActivatePiece();
  // Puts the brick the model needs now into place with this piece, as a tap on it does.
  void Place();
  // The piece on the floor that the model can take now whose middle shows nearest to a screen
  // point, within `reachPixels`; null when none is that near.
  static Piece* NearestMatchOnScreen(glm::vec2 screen, float reachPixels);
  // Whether some alias group holds both indexes (an index in no group never matches).
  static bool IsAliasOfCurrent(std::int32_t currentId, std::int32_t testId);
  // The working copy this piece belongs to: its own object, or the copy it is a child of.
  GameObject& WorkingCopy();
  // Pixels the pointer may move between press and release for a tap on this screen.
  float TapDistancePixels() const;
  // Whether the piece is shaking after a tap that did not fit.
  bool IsShaking() const { return shaking_; }

 private:
  // The answer to a tap on a piece the model does not need now: a shake and a soft "no".
  void RefuseTap();
  // The press became a pinch: its release does nothing.
  bool pinched_ = false;
  Routine Shake();

  RoutineId shakeRoutine_ = 0;
  bool shaking_ = false;
};

}  // namespace kavo
