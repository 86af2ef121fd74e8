#include "platform/physics/box_collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_convert.h"

namespace kavo {

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const glm::vec3& scale, bool) const {
  // Bullet keeps a box's margin inside its half-extents; a flat box still needs some thickness.
  glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(0.0005f));
  auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
  float smallest = std::min({half.x, half.y, half.z});
  // The box keeps its outer half-extents when the margin changes.
  shape->setMargin(std::min(0.04f, smallest * 0.2f));
  return shape;
}

}  // namespace kavo
