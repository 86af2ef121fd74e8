/*
 * Ties a collider's lifetime to the physics scene. Enabling registers it with the current world's
 * PhysicsWorld, disabling or destroying it unregisters it, and a changed setting raises the
 * version and marks the scene for a rebuild.
 */
#include "platform/physics/collider.h"

#include "platform/game_object.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace kavo {

// The copy leaves world_ empty, so it is in no scene until its own OnEnable runs.
Collider::Collider(const Collider& other) : Component(other), version_(other.version_) {}

Collider::~Collider() {
  if (auto world = world_.lock())
    world->Unregister(*this);
}

void Collider::OnEnable() {
  World* w = World::CurrentOrNull();
  if (!w)
    return;
  auto world = PhysicsWorld::Of(*w);
  world_ = world;
  world->Register(*this);
}

void Collider::OnDisable() {
  if (auto world = world_.lock())
    world->Unregister(*this);
}

void Collider::ShapeChanged() {
  ++version_;
  if (auto world = world_.lock())
    world->MarkDirty();
}

Rigidbody* Collider::AttachedRigidbody() const {
  auto world = world_.lock();
  return world ? world->OwnerBody(*this) : nullptr;
}

Bounds Collider::WorldBounds() const {
  const Transform& t = gameObject().transform();
  const glm::vec3 scale = t.LossyScale();
  const glm::quat rotation = t.Rotation();
  const glm::vec3 centre = t.Position() + rotation * (ShapeCenter() * scale);
  // A temporary shape is built for each call; a collider without one yields an empty box at its
  // centre.
  std::unique_ptr<btCollisionShape> shape = BuildShape(scale, AttachedRigidbody() != nullptr);
  if (!shape)
    return Bounds(centre, glm::vec3(0.0f));
  btVector3 min, max;
  shape->getAabb(bullet::ToBt(centre, rotation), min, max);
  return Bounds::FromMinMax(bullet::FromBt(min), bullet::FromBt(max));
}

}  // namespace kavo
