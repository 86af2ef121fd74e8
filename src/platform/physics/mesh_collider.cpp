/*
 * Turns a mesh into a Bullet shape, either a convex hull of its vertices or the exact triangles.
 * Setters and mesh edits both change the shape version, which tells the physics scene to build
 * again. An empty mesh gives null.
 */
#include "platform/physics/mesh_collider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/bullet_convert.h"

namespace kavo {

namespace {

// A triangle-mesh shape that owns its triangles.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
 public:
  // The base is initialised first, so it gets the pointer before mesh_ takes ownership; Bullet
  // itself does not own it.
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

 private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  ShapeChanged();
}

// The added 1 tells a mesh at version 0 from no mesh. Settings version 2 with mesh version 4 gives
// 2000006 + 5 = 2000011.
std::uint64_t MeshCollider::ShapeVersion() const {
  // Follows edits of the mesh itself as well as of the collider's settings.
  return Collider::ShapeVersion() * 1000003u + (mesh_ ? mesh_->Version() + 1 : 0);
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const glm::vec3& scale,
                                                           bool moving) const {
  if (!mesh_ || mesh_->VertexCount() == 0)
    return nullptr;
  bool convex = convex_;
  if (!convex && moving) {
    Log::Warning("MeshCollider on '" + (HasOwner() ? gameObject().Name() : std::string("?")) +
                 "' moves with a rigid body and collides as a convex hull");
    convex = true;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& v : mesh_->Vertices())
      hull->addPoint(bullet::ToBt(v * scale), false);
    // The points were added without updating the bounds, so they are computed once here.
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // Bullet grows a hull by its margin: keep it thin so that pieces rest on their faces.
    btVector3 lo, hi;
    hull->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 size = hi - lo;
    float smallest = static_cast<float>(std::min({size.x(), size.y(), size.z()}));
    // A smallest side measured as 0.1 gives 0.002; one of 1 gives 0.02, cut to 0.005.
    hull->setMargin(std::clamp(smallest * 0.02f, 0.0005f, 0.005f));
    return hull;
  }
  auto triangles = std::make_unique<btTriangleMesh>();
  const auto& vertices = mesh_->Vertices();
  for (int s = 0; s < mesh_->SubMeshCount(); ++s) {
    const auto& idx = mesh_->GetIndices(s);
    // Leftover indices that form no whole triangle are dropped: 8 indices give 2 triangles.
    for (std::size_t t = 0; t + 2 < idx.size(); t += 3)
      triangles->addTriangle(bullet::ToBt(vertices[idx[t]] * scale),
                             bullet::ToBt(vertices[idx[t + 1]] * scale),
                             bullet::ToBt(vertices[idx[t + 2]] * scale));
  }
  if (triangles->getNumTriangles() == 0)
    return nullptr;
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace kavo
