#pragma once

#include <memory>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kavo {

// Draws the mesh of the mesh filter on the same object: sub-mesh i with material i; sub-meshes
// without a material are not drawn.
class MeshRenderer : public ComponentT<MeshRenderer, Renderer> {
 public:
  // The mesh of the mesh filter on this object, or null.
  std::shared_ptr<Mesh> DrawnMesh() const;
  // The mesh's bounds carried into world space; a point at the object's position without a mesh.
  Bounds WorldBounds() const override;
};

}  // namespace kavo
