#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kavo {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of one object relative to its parent. Euler angles are in
// degrees and applied Z first, then X, then Y. World values walk up the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  glm::vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  glm::quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const { return QuatToEuler(Rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
  // World scale as far as a scale vector can express it (skew from rotated parents is dropped).
  glm::vec3 LossyScale() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;

  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

  // Counts every change of any transform (for caches of world-space results).
  static std::uint64_t Version();

  // Set whenever this transform or one of its ancestors changes; cleared by whoever follows it.
  bool HasChanged() const { return hasChanged_; }
  void SetHasChanged(bool v) { hasChanged_ = v; }

  // Euler degrees (Z, then X, then Y) to a rotation and back; angles come back in [0, 360).
  static glm::quat EulerToQuat(const glm::vec3& degrees);
  static glm::vec3 QuatToEuler(const glm::quat& q);

 private:
  friend class GameObject;
  friend class World;
  void MarkChanged();
  Transform* ParentTransform() const;

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  bool hasChanged_ = true;
};

}  // namespace kavo
