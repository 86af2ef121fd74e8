/*
 * Keeps a body's settings and motion and passes them to a Bullet body while it has one. Most
 * setters store the value first and then call ApplySettings, which pushes the whole set again, so
 * nothing is lost while body_ is null. Velocities and poses are read from the Bullet body when it
 * exists, otherwise from the stored fields or the object's transform. Enabling registers with the
 * physics world, which is held weakly because it may be destroyed first.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/physics_world.h"
#include "platform/time.h"
#include "platform/world.h"

namespace kavo {

namespace {
bool Finite(const glm::vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Only the settings are copied. Velocities, pending moves, world_ and body_ keep their defaults,
// so the copy never shares the source's Bullet body and has to register through its own OnEnable.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentT<Rigidbody>(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      useGravity_(other.useGravity_),
      kinematic_(other.kinematic_),
      interpolation_(other.interpolation_),
      collisionDetection_(other.collisionDetection_),
      constraints_(other.constraints_) {}

// OnDisable leaves world_ set, so Unregister can be called again here for a body that is already
// disabled and has to accept that.
Rigidbody::~Rigidbody() {
  if (auto world = world_.lock())
    world->Unregister(*this);
}

void Rigidbody::OnEnable() {
  World* w = World::CurrentOrNull();
  if (!w)
    return;
  auto world = PhysicsWorld::Of(*w);
  world_ = world;
  world->Register(*this);
}

void Rigidbody::OnDisable() {
  if (auto world = world_.lock())
    world->Unregister(*this);
}

void Rigidbody::SetMass(float mass) {
  // The negated comparison also catches NaN, for which every comparison is false; a plain mass <=
  // 0 would let it through.
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody mass must be positive; " + std::to_string(mass) + " refused");
    return;
  }
  mass_ = mass;
  ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
  ApplySettings();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplySettings();
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool on) {
  if (kinematic_ == on)
    return;
  kinematic_ = on;
  // ApplySettings is not enough for this switch, so the scene is marked dirty and the change waits
  // for the world's next sync.
  if (auto world = world_.lock())
    world->MarkDirty();
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
  collisionDetection_ = mode;
  ApplySettings();
}

void Rigidbody::SetConstraints(unsigned constraints) {
  // Bits outside the six freeze flags are dropped: 3 is stored as 2, because bit 0 has no meaning
  // here.
  constraints_ = constraints & kFreezeAll;
  ApplySettings();
}

glm::vec3 Rigidbody::Velocity() const {
  return body_ ? bullet::FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!Finite(v))
    return;
  velocity_ = v;
  if (body_ && !kinematic_) {
    // The linear factor is 0 on frozen axes, so with X frozen a velocity of (3, 1, 0) reaches
    // Bullet as (0, 1, 0).
    body_->setLinearVelocity(bullet::ToBt(v) * body_->getLinearFactor());
    // Bullet does not wake a sleeping body when its velocity is set, so without this the body
    // would stay where it is.
    body_->activate(true);
  }
}

glm::vec3 Rigidbody::AngularVelocity() const {
  return body_ ? bullet::FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Finite(w))
    return;
  angularVelocity_ = w;
  if (body_ && !kinematic_) {
    body_->setAngularVelocity(bullet::ToBt(w) * body_->getAngularFactor());
    body_->activate(true);
  }
}

glm::vec3 Rigidbody::Position() const {
  if (body_)
    return bullet::FromBt(body_->getWorldTransform().getOrigin());
  return HasOwner() ? transform().Position() : glm::vec3(0.0f);
}

glm::quat Rigidbody::Rotation() const {
  if (body_)
    return bullet::FromBt(body_->getWorldTransform().getRotation());
  return HasOwner() ? transform().Rotation() : glm::quat(1, 0, 0, 0);
}

// Only records the target. A later call replaces an earlier one, and a non-finite position leaves
// the earlier target in place.
void Rigidbody::MovePosition(const glm::vec3& position) {
  if (Finite(position))
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
  // Scales to unit length, so (2, 0, 0, 0) is kept as (1, 0, 0, 0); a zero quaternion has no
  // direction and would divide by zero.
  float len = glm::length(rotation);
  if (std::isfinite(len) && len > 0.0f)
    moveRotation_ = rotation / len;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!Finite(force) || kinematic_)
    return;
  glm::vec3 dv(0.0f);
  switch (mode) {
    case ForceMode::Force:
      if (body_) {
        body_->applyCentralForce(bullet::ToBt(force));
        body_->activate(true);
        return;
      }
      // With no Bullet body to collect the force, it becomes the velocity one fixed step would
      // give: force 10 on mass 2 with a 0.02 s step adds 0.1.
      dv = force / mass_ * Time::FixedDeltaTime();
      break;
    case ForceMode::Acceleration:
      if (body_) {
        // Bullet divides the force by the mass during the step, so multiplying here makes the
        // acceleration independent of it.
        body_->applyCentralForce(bullet::ToBt(force * mass_));
        body_->activate(true);
        return;
      }
      dv = force * Time::FixedDeltaTime();
      break;
    case ForceMode::Impulse:
      dv = force / mass_;
      break;
    case ForceMode::VelocityChange:
      dv = force;
      break;
  }
  // SetVelocity applies the frozen axes and wakes the body, or just stores the sum when there is
  // no body.
  SetVelocity(Velocity() + dv);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (!Finite(torque) || kinematic_)
    return;
  if (!body_) {
    // The other modes depend on the inertia, which only the Bullet body holds, so without one they
    // have no effect.
    if (mode == ForceMode::VelocityChange)
      angularVelocity_ += torque;
    return;
  }
  btVector3 t = bullet::ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse world inertia gives the inertia itself; times the wanted angular
      // acceleration, that is the torque which produces it.
      body_->applyTorque(body_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
  body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  return body_ && !body_->isActive();
}

void Rigidbody::WakeUp() {
  if (body_)
    body_->activate(true);
}

void Rigidbody::Sleep() {
  if (body_ && !kinematic_) {
    // Velocities are cleared first so that the body does not resume its old motion when something
    // wakes it.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::ApplySettings() {
  if (!body_)
    return;
  auto world = world_.lock();
  // A kinematic body keeps its mass properties untouched, since a nonzero mass would let contacts
  // push it.
  if (!kinematic_) {
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = body_->getCollisionShape();
    // An empty shape has no extent to compute inertia from, so a tenth of the mass is used on each
    // axis: mass 2 gives 0.2.
    if (shape && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE)
      shape->calculateLocalInertia(mass_, inertia);
    else
      inertia = btVector3(1, 1, 1) * mass_ * 0.1f;
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
  }
  body_->setDamping(bullet::DampingToBullet(drag_), bullet::DampingToBullet(angularDrag_));
  // Without this flag Bullet would overwrite the body's own gravity with the world's when the body
  // is added, and useGravity_ would be lost.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  btVector3 g = world ? bullet::ToBt(world->Gravity()) : btVector3(0, -9.81f, 0);
  body_->setGravity(useGravity_ && !kinematic_ ? g : btVector3(0, 0, 0));
  auto axis = [&](unsigned bit) { return (constraints_ & bit) ? btScalar(0) : btScalar(1); };
  body_->setLinearFactor(
      btVector3(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ)));
  body_->setAngularFactor(
      btVector3(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ)));
  if (collisionDetection_ == CollisionDetectionMode::Continuous) {
    btVector3 lo, hi;
    body_->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // Takes the thinnest half extent: a 1 by 0.2 by 1 box gives 0.1, so sweeping starts above 0.05
    // of motion per step with a sphere of radius 0.08. The lower bound keeps the threshold above
    // 0, which would turn sweeping off.
    btScalar smallest = std::max<btScalar>(std::min({half.x(), half.y(), half.z()}), 1e-3f);
    body_->setCcdMotionThreshold(smallest * 0.5f);
    body_->setCcdSweptSphereRadius(smallest * 0.8f);
  } else {
    body_->setCcdMotionThreshold(0);
    body_->setCcdSweptSphereRadius(0);
  }
}

}  // namespace kavo
