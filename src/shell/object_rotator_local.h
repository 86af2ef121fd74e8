#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

// Turns its object about the vertical axis while a drag that began on the object goes on, and,
// with autoRotate, slowly by itself while nobody touches it. The build scene's turntable.
class ObjectRotatorLocal : public ComponentT<ObjectRotatorLocal> {
 public:
  float rotationSpeed = 0.2f;  // degrees per pixel
  bool autoRotate = false;
  float idleRotationSpeed = 10.0f;  // degrees per second
  float startRotation = -38.0f;     // heading given at every enable, degrees
  bool isDragging = false;
  bool hasInteraction = false;
  glm::vec2 lastInputPosition{0.0f};

  void OnEnable() override;
  void OnFrame() override;

 private:
  void RotateByDelta(const glm::vec2& delta);
  bool IsPointerOverThisObject(const glm::vec2& screenPosition) const;
};

}  // namespace kavo
