#include "platform/physics/collider.h"

#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world.h"

namespace kavo {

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

}  // namespace kavo
