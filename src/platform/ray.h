#pragma once

#include <glm/glm.hpp>

namespace kavo {

// A half-line in world space. The direction is kept normalised (a zero direction stays zero).
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};

  Ray() = default;
  Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalised(d)) {}

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

 private:
  static glm::vec3 Normalised(const glm::vec3& d) {
    float len = glm::length(d);
    return len > 0.0f ? d / len : glm::vec3(0.0f);
  }
};

}  // namespace kavo
