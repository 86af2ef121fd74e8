#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class Collider;
class Rigidbody;

// One point where two bodies touch. The normal points from the other body toward the body
// that receives the contact.
struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float separation = 0.0f;  // negative while the bodies overlap
};

// A contact as one of the two bodies sees it, handed to OnContactBegin of the components of
// that body's objects.
struct Contact {
  // The other side: its body's object when it has a rigid body, else its collider's object.
  Handle<GameObject> gameObject;
  Handle<Collider> collider;
  Handle<Rigidbody> rigidbody;  // empty for a static collider
  // This side's collider.
  Handle<Collider> thisCollider;
  std::vector<ContactPoint> contacts;
  // Velocity of this body relative to the other one, at the step that found the contact.
  glm::vec3 relativeVelocity{0.0f};
};

}  // namespace kavo
