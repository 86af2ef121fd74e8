#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/bounds.h"

class btCollisionShape;

namespace kavo {

class PhysicsWorld;
class Rigidbody;

// Base of the collision shapes. A collider belongs to the nearest enabled rigid body on its
// object or an ancestor; without one it is static scenery. Shapes are built with the world
// (lossy) scale of the collider's object and rebuilt when it changes. A disabled collider, or
// one on an inactive object, is out of the physics scene.
class Collider : public Component {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  // The rigid body this collider moves with, or null for a static collider.
  Rigidbody* AttachedRigidbody() const;
  // World-space box around the collider (from the physics scene when it is in it).
  Bounds WorldBounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Call after a change of the shape's settings.
  void ShapeChanged();

 protected:
  // The shape with this world scale, in the collider object's own frame; null when the
  // collider has nothing to collide with (for example a mesh collider without a mesh).
  // `moving`: the shape is for a rigid body (which collides only through convex shapes).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale,
                                                       bool moving) const = 0;
  // Where the shape's origin sits in the object's own coordinates (before scale).
  virtual glm::vec3 ShapeCenter() const { return glm::vec3(0.0f); }
  // Changes whenever BuildShape would give another shape.
  virtual std::uint64_t ShapeVersion() const { return version_; }

 private:
  friend class PhysicsWorld;

  std::weak_ptr<PhysicsWorld> world_;
  std::uint64_t version_ = 0;
};

}  // namespace kavo
