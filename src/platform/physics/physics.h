#pragma once

#include <limits>

#include <glm/glm.hpp>

#include "platform/physics/raycast_hit.h"
#include "platform/ray.h"

namespace kavo {

// Physics queries on the running world's physics scene, for game code.
class Physics {
 public:
  // Closest collider along the ray; false when there is none or no physics scene yet.
  static bool Raycast(const Ray& ray, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity());
  static glm::vec3 Gravity();
};

}  // namespace kavo
