/*
 * Looks the mesh up through the filter on each call instead of caching it, so a mesh swapped on
 * the filter takes effect in drawing and bounds at once.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/game_object.h"
#include "platform/render/mesh_filter.h"

namespace kavo {

std::shared_ptr<Mesh> MeshRenderer::DrawnMesh() const {
  if (!HasOwner())
    return nullptr;
  auto filter = gameObject().GetComponent<MeshFilter>();
  return filter ? filter->SharedMesh() : nullptr;
}

Bounds MeshRenderer::WorldBounds() const {
  if (!HasOwner())
    return Bounds();
  auto mesh = DrawnMesh();
  if (!mesh)
    return Bounds(transform().Position(), glm::vec3(0.0f));
  return mesh->GetBounds().Transformed(transform().LocalToWorldMatrix());
}

}  // namespace kavo
