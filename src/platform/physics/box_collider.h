#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace kavo {

// A box of `size` around `center`, both in the object's own coordinates.
class BoxCollider : public ComponentT<BoxCollider, Collider> {
 public:
  glm::vec3 Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  glm::vec3 Size() const { return size_; }
  // Negative sizes count as their absolute values.
  void SetSize(const glm::vec3& size);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) const override;
  glm::vec3 ShapeCenter() const override { return center_; }

  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

}  // namespace kavo
