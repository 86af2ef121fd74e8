#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine_system.h"
#include "platform/physics/raycast_hit.h"
#include "platform/ray.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace kavo {

class Collider;
class Rigidbody;
class World;

// The 3D physics scene of a world, on Bullet. It keeps one simulated body per enabled rigid
// body and one static object per collider without a body, steps them at the fixed physics step,
// writes the bodies' poses back to their objects, raises contact-begin events on the
// components of both objects, and answers ray casts. Install it with InstallSceneServices or let
// the first rigid body or collider add it.
class PhysicsWorld : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of `world`, installed (with the other scene services) when missing.
  static std::shared_ptr<PhysicsWorld> Of(World& world);
  // The physics world of the running world, or null when there is none (nothing is installed).
  static PhysicsWorld* Current();

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& g);

  // Closest collider along the ray within maxDistance (no limit by default). False when the
  // ray meets nothing or its direction is zero.
  bool Raycast(const Ray& ray, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity());

  // Brings the physics scene up to date with the objects (new or changed colliders and bodies,
  // objects moved by code). Runs before every step and ray cast.
  void Sync();
  // One step of `dt` seconds without the frame loop (tools and benchmarks).
  void Step(float dt);

  // Number of bodies and static objects in the physics scene.
  int BodyCount() const;

  void OnFrameBegin() override;
  void OnPhysicsStep(float fixedDeltaTime) override;
  void OnRender() override;
  void OnSceneUnloading() override;
  // While a moving body is awake (or one waits to enter the physics scene).
  bool KeepsFramesRunning() const override;

 private:
  friend class Rigidbody;
  friend class Collider;
  struct Record;

  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void MarkDirty() { dirty_ = true; }
  void Rebuild();
  void BuildRecord(Record& record);
  void RemoveRecord(std::size_t index);
  void DestroyBulletObjects(Record& record);
  void FollowTransforms();
  void WriteBack();
  void RaiseContacts();
  Record* FindRecord(const btCollisionObject* object) const;
  Rigidbody* OwnerBody(const Collider& collider) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<Rigidbody*> bodies_;    // enabled rigid bodies, in order of enabling
  std::vector<Collider*> colliders_;  // enabled colliders, in order of enabling
  std::vector<std::unique_ptr<Record>> records_;
  std::set<std::pair<const Record*, const Record*>> touching_;
  bool dirty_ = false;
  double accumulator_ = 0.0;  // game time not yet simulated, for interpolation
};

}  // namespace kavo
