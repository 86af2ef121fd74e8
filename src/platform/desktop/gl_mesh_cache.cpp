/*
 * Uploads meshes to GL on demand and keeps the result per mesh address. Get returns a ready entry
 * or rebuilds it, BindInstanceBuffer adds per-instance matrices to its vertex array, and Collect
 * drops entries whose mesh has died. Each call, the destructor included, needs the GL context
 * current.
 */
#include "platform/desktop/gl_mesh_cache.h"

#include "platform/render/mesh.h"

namespace kavo {

GlMeshCache::~GlMeshCache() {
  for (auto& [key, e] : entries_)
    Release(e);
}

// The names are zeroed so that a second release does nothing and Get sees the entry as not built.
void GlMeshCache::Release(Entry& e) {
  if (e.vao)
    glDeleteVertexArrays(1, &e.vao);
  if (e.vbo)
    glDeleteBuffers(1, &e.vbo);
  if (e.ibo)
    glDeleteBuffers(1, &e.ibo);
  e.vao = e.vbo = e.ibo = 0;
}

// Gives null for a missing mesh or one without vertices. The pointer survives later insertions
// into the map, but not a Collect after the mesh has died.
const GlMeshCache::Entry* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->VertexCount() == 0)
    return nullptr;
  Entry& e = entries_[mesh.get()];
  // The version alone is not enough: a new mesh may be allocated at a dead one's address with the
  // same version. The expired weak pointer exposes that.
  if (e.vao && e.version == mesh->Version() && !e.mesh.expired())
    return &e;
  Release(e);
  e.mesh = mesh;
  e.version = mesh->Version();

  const auto& positions = mesh->Vertices();
  const auto& normals = mesh->Normals();
  const auto& uvs = mesh->Uvs();
  const std::size_t n = positions.size();
  std::vector<float> data;
  data.reserve(n * 8);
  for (std::size_t i = 0; i < n; ++i) {
    glm::vec3 p = positions[i];
    // Missing normals point up and missing texture coordinates are zero, so each vertex fills all
    // eight floats.
    glm::vec3 nn = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
    data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
  }
  std::vector<std::uint32_t> indices;
  e.firstIndex.clear();
  e.indexCount.clear();
  // Sub-meshes of 6 and 3 indices give first indices 0 and 6, counted in indices, not bytes.
  for (int s = 0; s < mesh->SubMeshCount(); ++s) {
    const auto& sub = mesh->GetIndices(s);
    e.firstIndex.push_back(static_cast<std::uint32_t>(indices.size()));
    e.indexCount.push_back(static_cast<std::uint32_t>(sub.size()));
    indices.insert(indices.end(), sub.begin(), sub.end());
  }

  glGenVertexArrays(1, &e.vao);
  glBindVertexArray(e.vao);
  glGenBuffers(1, &e.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  // The index buffer binding is stored in the bound vertex array, so the array is unbound only
  // afterwards.
  glGenBuffers(1, &e.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return &e;
}

void GlMeshCache::BindInstanceBuffer(const Entry& entry, GLuint instanceBuffer) {
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // A matrix takes four attributes, one per column: column 2 is attribute 6 at byte 32 of 64. The
  // divisor of 1 advances them per instance. The vertex array stays bound for the draw.
  for (int col = 0; col < 4; ++col) {
    const GLuint loc = static_cast<GLuint>(4 + col);
    glEnableVertexAttribArray(loc);
    glVertexAttribPointer(
        loc, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
        reinterpret_cast<const void*>(static_cast<std::size_t>(col) * 4 * sizeof(float)));
    glVertexAttribDivisor(loc, 1);
  }
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Release(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kavo
