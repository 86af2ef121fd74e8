#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/render/mesh.h"
#include "platform/visual_hash.h"

namespace kavo {

// Holds the mesh that the mesh renderer on the same object draws.
class MeshFilter : public ComponentT<MeshFilter> {
 public:
  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  void HashVisual(VisualHash& hash) const override {
    hash.Add(static_cast<const void*>(mesh_.get()));
    if (mesh_)
      hash.Add(mesh_->Version());
  }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace kavo
