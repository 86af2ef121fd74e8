#pragma once

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kavo::bullet {

// Conversions between the engine's math types and Bullet's (used inside the physics layer only).
inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 FromBt(const btVector3& v) {
  return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat FromBt(const btQuaternion& q) {
  return glm::quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
                   static_cast<float>(q.z()));
}
inline btTransform ToBt(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// Bullet scales velocity by (1 - c)^dt per step; game engines define damping d so that speed
// falls as exp(-d t). Equal when c = 1 - exp(-d).
inline btScalar DampingToBullet(float perSecond) {
  if (!(perSecond > 0.0f))
    return 0;
  return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(perSecond)));
}

}  // namespace kavo::bullet
