#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/gl_api.h"

namespace kavo {

class Mesh;

// GPU copies of meshes: one vertex array per mesh (position, normal, uv) with all its sub-meshes
// in one index buffer. Rebuilt when the mesh changes; dropped when the mesh is gone.
class GlMeshCache {
 public:
  struct Entry {
    GLuint vao = 0, vbo = 0, ibo = 0;
    std::vector<std::uint32_t> firstIndex;  // per sub-mesh
    std::vector<std::uint32_t> indexCount;  // per sub-mesh
    std::uint64_t version = 0;
    std::weak_ptr<Mesh> mesh;
  };

  GlMeshCache() = default;
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;
  ~GlMeshCache();

  // The GPU copy of a mesh, uploaded or refreshed as needed.
  const Entry* Get(const std::shared_ptr<Mesh>& mesh);
  // Binds the per-instance model matrices (attributes 4..7) of an entry's vertex array.
  void BindInstanceBuffer(const Entry& entry, GLuint instanceBuffer);
  // Frees the copies of meshes that no longer exist.
  void Collect();

 private:
  void Release(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace kavo
