#pragma once

#include <cstdint>
#include <memory>

#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace kavo {

// A collider from a mesh: convex (the hull of its vertices) or, for static scenery, the exact
// triangles. A rigid body's mesh colliders always collide as convex hulls (a warning is logged
// for one that is not marked convex).
class MeshCollider : public ComponentT<MeshCollider, Collider> {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);

 private:
  std::unique_ptr<btCollisionShape> BuildShape(const glm::vec3& scale, bool moving) const override;
  std::uint64_t ShapeVersion() const override;

  std::shared_ptr<Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace kavo
