/*
 * Turns pointer and single-touch movement into rotation about the world's X and Y axes, which stay
 * fixed however the object is already turned.
 */
#include "shell/object_rotator.h"

#include "platform/input/input.h"
#include "platform/transform.h"

namespace kavo {

void ObjectRotator::OnFrame() {
  const glm::vec2 pointer = Input::PointerPosition();
  // The press only records a starting point, so the first held frame measures a real movement: 50
  // pixels right then gives -10 degrees about Y.
  if (Input::PointerPressed()) {
    lastInputPosition = glm::vec3(pointer, 0.0f);
  } else if (Input::PointerHeld()) {
    const glm::vec3 d = glm::vec3(pointer, 0.0f) - lastInputPosition;
    transform().Rotate({d.y * rotationSpeed, -d.x * rotationSpeed, 0.0f}, Space::World);
    lastInputPosition = glm::vec3(pointer, 0.0f);
  }
  if (Input::TouchCount() == 1) {
    if (auto touch = Input::GetTouch(0); touch && touch->phase == TouchPhase::Moved) {
      transform().Rotate(
          {touch->deltaPosition.y * rotationSpeed, -touch->deltaPosition.x * rotationSpeed, 0.0f},
          Space::World);
    }
  }
}

}  // namespace kavo
