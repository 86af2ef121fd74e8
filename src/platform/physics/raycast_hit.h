#pragma once

#include <glm/glm.hpp>

#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class Collider;
class Rigidbody;

// The closest collider a ray met.
struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;    // the body the collider belongs to, if any
  Handle<GameObject> gameObject;  // the collider's object
};

}  // namespace kavo
