/*
 * Turns an object about the world's vertical axis by dragging, or at a steady speed while it is
 * left alone and autoRotate is on. Each frame handles the pointer first and then a single touch.
 * Both paths share isDragging and lastInputPosition, so movement the pointer path has already
 * applied leaves no difference for the touch path to apply again. A drag begins only if a ray from
 * the press hits the object or one of its descendants.
 */
#include "shell/object_rotator_local.h"

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/services/ad_service.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace kavo {

void ObjectRotatorLocal::OnEnable() {
  isDragging = false;
  hasInteraction = false;
  transform().SetRotation(Transform::EulerToQuat({0.0f, startRotation, 0.0f}));
}

void ObjectRotatorLocal::OnFrame() {
  hasInteraction = false;
  // Two fingers pinch the view's zoom: the stand does not turn under them.
  if (Input::TouchCount() >= 2)
    isDragging = false;
  const glm::vec2 pointer = Input::PointerPosition();
  // After a pinch, the finger that stays down does not turn the object: isDragging remains false
  // until a new press or touch begins on it.
  if (Input::PointerPressed() && Input::TouchCount() < 2) {
    if (IsPointerOverThisObject(pointer)) {
      isDragging = true;
      lastInputPosition = pointer;
    }
  } else if (Input::PointerReleased()) {
    isDragging = false;
  } else if (Input::PointerHeld() && isDragging) {
    RotateByDelta(pointer - lastInputPosition);
    lastInputPosition = pointer;
    hasInteraction = true;
  }

  if (Input::TouchCount() == 1) {
    if (auto touch = Input::GetTouch(0)) {
      switch (touch->phase) {
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
          isDragging = false;
          break;
        case TouchPhase::Began:
          if (IsPointerOverThisObject(touch->position)) {
            isDragging = true;
            lastInputPosition = touch->position;
          }
          break;
        case TouchPhase::Moved:
          if (isDragging) {
            RotateByDelta(touch->position - lastInputPosition);
            lastInputPosition = touch->position;
            hasInteraction = true;
          }
          break;
        case TouchPhase::Stationary:
          break;
      }
    }
  }

  // A finger resting still keeps isDragging true and so holds off the idle turn; hasInteraction
  // also holds it off in a frame that both turned the object and ended the drag.
  if (!isDragging && !hasInteraction && autoRotate)
    transform().Rotate({0.0f, idleRotationSpeed * Time::DeltaTime(), 0.0f}, Space::World);
}

void ObjectRotatorLocal::RotateByDelta(const glm::vec2& delta) {
  // Dragging 100 pixels to the right at 0.2 degrees per pixel turns by -20 degrees; vertical
  // movement is ignored.
  transform().Rotate({0.0f, -delta.x * rotationSpeed, 0.0f}, Space::World);
}

bool ObjectRotatorLocal::IsPointerOverThisObject(const glm::vec2& screenPosition) const {
  // A full-screen ad covers the table: a press on it is the ad's.
  if (const AdService* ads = AdService::Current(); ads && ads->ShowingFullScreen())
    return false;
  // The build scene's camera carries the pieces' tag, not the main one: use the camera that
  // presses go through.
  Camera* camera = Camera::PointerCamera();
  if (!camera)
    return false;
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(screenPosition), hit) || !hit.gameObject)
    return false;
  const GameObject& me = gameObject();
  return hit.gameObject.Get() == &me || hit.gameObject->IsChildOf(me);
}

}  // namespace kavo
