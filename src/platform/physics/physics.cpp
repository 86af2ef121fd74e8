/*
 * Forwards game queries to the current world's physics scene; without one, rays miss and gravity
 * reads as 9.81 downward.
 */
#include "platform/physics/physics.h"

#include "platform/physics/physics_world.h"

namespace kavo {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->Raycast(ray, hit, maxDistance);
}

glm::vec3 Physics::Gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world ? world->Gravity() : glm::vec3(0, -9.81f, 0);
}

}  // namespace kavo
