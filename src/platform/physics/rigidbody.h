#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/object.h"

class btRigidBody;

namespace kavo {

class PhysicsWorld;

enum class RigidbodyInterpolation { None, Interpolate };
enum class CollisionDetectionMode { Discrete, Continuous };
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Freezes of a body's motion along (position) or about (rotation) the world axes.
enum RigidbodyConstraints : unsigned {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body. It collides through the colliders on its object and on descendants that
// have no nearer rigid body. The body follows its object when code moves the object and writes
// its pose back to the object after every physics step. Damping works as game engines define it:
// with damping d, a free body keeps exp(-d) of its speed after one second.
class Rigidbody : public ComponentT<Rigidbody> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  float Mass() const { return mass_; }
  // Values that are not positive and finite are refused (logged).
  void SetMass(float mass);
  // Linear damping per second (0 = none); negative values count as 0.
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  // A kinematic body is moved only by code (and MovePosition); it pushes others, nothing
  // pushes it.
  bool IsKinematic() const { return kinematic_; }
  void SetIsKinematic(bool on);
  RigidbodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  CollisionDetectionMode CollisionDetection() const { return collisionDetection_; }
  void SetCollisionDetection(CollisionDetectionMode mode);
  unsigned Constraints() const { return constraints_; }
  void SetConstraints(unsigned constraints);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  // Radians per second about the world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);

  // The body's simulated pose (the object's when it is not in the physics scene).
  glm::vec3 Position() const;
  glm::quat Rotation() const;

  // Moves the body to `position` during the next physics step, through the simulation (it
  // pushes and is stopped like a moving body) rather than as a teleport. The body's velocity is
  // the same after the step as before, apart from what contacts did to it.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
  // VelocityChange ignores the mass.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplySettings();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Discrete;
  unsigned constraints_ = kConstraintsNone;
  // Kept while the body is not in the physics scene, handed over when it enters.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;

  std::weak_ptr<PhysicsWorld> world_;
  btRigidBody* body_ = nullptr;  // owned by the physics world
};

}  // namespace kavo
