#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/render/mesh.h"

namespace kavo {

// Holds the mesh that the mesh renderer on the same object draws.
class MeshFilter : public ComponentT<MeshFilter> {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace kavo
