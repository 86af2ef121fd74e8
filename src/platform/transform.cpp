/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by recursing up the parent chain, without caching them. World setters convert their argument
 * into the parent's space and hand it to the local setters. Those end in MarkChanged(), which
 * raises a counter shared by all transforms and flags the whole subtree.
 */
#include "platform/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/game_object.h"

namespace kavo {

namespace {
float WrapDegrees(float d) {
  float r = std::fmod(d, 360.0f);
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270.
  if (r < 0)
    r += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which has to become 0 to stay inside
  // [0, 360).
  if (r >= 360.0f)
    r -= 360.0f;
  return r;
}
float SafeDiv(float a, float b) {
  return b == 0.0f ? 0.0f : a / b;
}
}  // namespace

Transform* Transform::ParentTransform() const {
  GameObject* p = owner_->Parent();
  return p ? &p->transform() : nullptr;
}

namespace {
std::uint64_t transformVersion = 1;
}

std::uint64_t Transform::Version() {
  return transformVersion;
}

void Transform::MarkChanged() {
  // The counter rises once for each transform visited: moving an object with two childless
  // children adds 3. Compare versions for difference, not for the number of edits.
  ++transformVersion;
  hasChanged_ = true;
  for (int i = 0; i < owner_->ChildCount(); ++i)
    owner_->Child(i)->transform().MarkChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkChanged();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Keeps the rotation at unit length, so rounding errors from repeated multiplication do not
  // build up.
  localRotation_ = glm::normalize(q);
  MarkChanged();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkChanged();
}

glm::vec3 Transform::Position() const {
  Transform* parent = ParentTransform();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(const glm::vec3& p) {
  Transform* parent = ParentTransform();
  SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
glm::quat Transform::Rotation() const {
  Transform* parent = ParentTransform();
  return parent ? parent->Rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(const glm::quat& q) {
  Transform* parent = ParentTransform();
  // World rotation is parent * local, so the local one is inverse(parent) * world.
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  // Each call marks the subtree as changed, so the version rises twice. The order does not affect
  // the result, as neither value depends on the other.
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::LossyScale() const {
  Transform* parent = ParentTransform();
  if (!parent)
    return localScale_;
  // Remove the world rotation from the world matrix and read the diagonal.
  glm::mat3 world = glm::mat3(LocalToWorldMatrix());
  // Rotation() multiplies rotations only, so taking it out of the matrix leaves scale on the
  // diagonal and skew off it.
  glm::mat3 unrotated = glm::mat3_cast(glm::inverse(Rotation())) * world;
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::mat4 Transform::LocalMatrix() const {
  // Translate * rotate * scale: a point is scaled first, then rotated, then moved.
  // InverseTransformPoint() undoes these in the opposite order.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}
glm::mat4 Transform::LocalToWorldMatrix() const {
  Transform* parent = ParentTransform();
  return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}
glm::mat4 Transform::WorldToLocalMatrix() const {
  return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  // Undo position, rotation and scale level by level, so a zero scale gives 0 rather than NaN.
  Transform* parent = ParentTransform();
  // The recursion reaches the root first, so the outermost transform is undone before the inner
  // ones.
  glm::vec3 local = parent ? parent->InverseTransformPoint(p) : p;
  local = glm::inverse(localRotation_) * (local - localPosition_);
  return {SafeDiv(local.x, localScale_.x), SafeDiv(local.y, localScale_.y),
          SafeDiv(local.z, localScale_.z)};
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
  // Rotation alone: the length of d is kept whatever the scales are, unlike in TransformVector().
  return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // With w = 0 the translation drops out, while rotation and scale still apply.
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
  // A Self delta is turned but not scaled, so a delta of length 1 moves one world unit even under
  // a scaled parent.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  glm::quat r = EulerToQuat(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the left multiplication in the
    // other branch turns about the world axes.
    SetLocalRotation(localRotation_ * r);
  } else {
    glm::quat world = Rotation();
    SetRotation(r * world);
  }
}
void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  // A zero axis cannot be normalised and would put NaN into the rotation.
  if (glm::length(axis) == 0.0f)
    return;
  glm::quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  glm::vec3 pos = Position();
  // Swings the offset from the point: around the origin, 90 degrees about +Y takes (1, 0, 0) to
  // (0, 0, -1). The object is then turned by the same rotation.
  SetPosition(point + r * (pos - point));
  SetRotation(r * Rotation());
}
void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  if (glm::length(dir) < 1e-6f)
    return;
  dir = glm::normalize(dir);
  glm::vec3 u = up;
  // When looking straight up or down with the default up, the cross product below would vanish, so
  // +Z takes its place.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f)
    u = glm::vec3(0, 0, 1);
  // Forward is +Z: build the basis by hand (the library's look-at looks down -Z).
  glm::vec3 right = glm::normalize(glm::cross(u, dir));
  // Recomputed from the other two axes because up need not be perpendicular to dir; quat_cast
  // needs an orthonormal basis.
  glm::vec3 newUp = glm::cross(dir, right);
  glm::mat3 basis(right, newUp, dir);
  SetRotation(glm::quat_cast(basis));
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
  glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto r = [&](int row, int col) { return m[col][row]; };
  // Row 1, column 2 of the product is -sin(x). Rounding can push it just past 1, where asin would
  // return NaN.
  float sx = glm::clamp(-r(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near 90 degrees cos(x) approaches 0 and both arguments of these atan2 calls vanish, so yaw and
  // roll can no longer be told apart.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(r(0, 2), r(2, 2));
    z = std::atan2(r(1, 0), r(1, 1));
  } else {
    // Looking straight up or down: fold the roll into the yaw.
    y = std::atan2(-r(2, 0), r(0, 0));
    z = 0.0f;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace kavo
