#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

// Turns its object about two axes while the pointer is dragged anywhere on the screen.
class ObjectRotator : public ComponentT<ObjectRotator> {
 public:
  float rotationSpeed = 0.2f;  // degrees per pixel
  glm::vec3 lastInputPosition{0.0f};

  void OnFrame() override;
};

}  // namespace kavo
