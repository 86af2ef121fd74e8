/*
 * Holds a triangle mesh's arrays and keeps them in step with each other as they are replaced. The
 * setters measure normals, uvs and indexes against the current vertices and refuse what does not
 * fit, so vertices have to be set first. New vertices or triangles raise the version and drop the
 * closed mark and the facing run, which described the old shape; both are therefore set last, as
 * CreateBox does with the mark. Readers fall back on an empty list or the full index count.
 */
#include "platform/render/mesh.h"

#include <array>

#include "platform/log.h"

namespace kavo {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

void Mesh::SetVertices(std::vector<glm::vec3> vertices) {
  vertices_ = std::move(vertices);
  // Lists of the same length survive, still holding the old values: a caller that moves vertices
  // without changing their number has to renew the normals itself.
  if (normals_.size() != vertices_.size())
    normals_.clear();
  if (uvs_.size() != vertices_.size())
    uvs_.clear();
  for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
    for (std::uint32_t i : subMeshes_[s]) {
      if (i >= vertices_.size()) {
        Log::Warning("Mesh '" + name_ + "': sub-mesh " + std::to_string(s) +
                     " points past the new vertices and was emptied");
        // The break must follow the clear, which has just invalidated the iterators of the list
        // being walked.
        subMeshes_[s].clear();
        break;
      }
    }
  }
  RecalculateBounds();
  ++version_;
  closed_ = false;  // a new shape: closed only when its maker says so again
  facing_.reset();
}

bool Mesh::SetNormals(std::vector<glm::vec3> normals) {
  // An empty list passes and takes the normals away.
  if (!normals.empty() && normals.size() != vertices_.size()) {
    Log::Warning("Mesh '" + name_ + "': " + std::to_string(normals.size()) + " normals for " +
                 std::to_string(vertices_.size()) + " vertices refused");
    return false;
  }
  normals_ = std::move(normals);
  return true;
}

bool Mesh::SetUvs(std::vector<glm::vec2> uvs) {
  if (!uvs.empty() && uvs.size() != vertices_.size()) {
    Log::Warning("Mesh '" + name_ + "': " + std::to_string(uvs.size()) + " uvs for " +
                 std::to_string(vertices_.size()) + " vertices refused");
    return false;
  }
  uvs_ = std::move(uvs);
  return true;
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) {
    Log::Warning("Mesh '" + name_ + "': negative sub-mesh count refused");
    return;
  }
  subMeshes_.resize(static_cast<std::size_t>(count));
  ++version_;
  closed_ = false;
  facing_.reset();
}

bool Mesh::SetIndices(int subMesh, std::vector<std::uint32_t> indices) {
  if (subMesh < 0) {
    Log::Warning("Mesh '" + name_ + "': negative sub-mesh index refused");
    return false;
  }
  if (indices.size() % 3 != 0) {
    Log::Warning("Mesh '" + name_ + "': index count " + std::to_string(indices.size()) +
                 " is not whole triangles");
    return false;
  }
  // Checked before anything is written, so a refused list leaves the mesh as it was. With 24
  // vertices, index 23 passes and 24 is refused.
  for (std::uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Log::Warning("Mesh '" + name_ + "': index " + std::to_string(i) + " is past the " +
                   std::to_string(vertices_.size()) + " vertices");
      return false;
    }
  }
  if (static_cast<std::size_t>(subMesh) >= subMeshes_.size())
    subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
  ++version_;
  closed_ = false;
  facing_.reset();
  return true;
}

std::uint32_t Mesh::IndicesSeenFrom(int subMesh, const glm::vec4& viewer) const {
  const std::uint32_t count = IndexCount(subMesh);
  // A run describes one sub-mesh; the others are drawn whole.
  if (!facing_ || facing_->subMesh != subMesh)
    return count;
  return facing_->IndicesSeenFrom(viewer, count);
}

const std::vector<std::uint32_t>& Mesh::GetIndices(int subMesh) const {
  // Static, so that the returned reference outlives the call.
  static const std::vector<std::uint32_t> kEmpty;
  if (subMesh < 0 || subMesh >= SubMeshCount())
    return kEmpty;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::uint32_t Mesh::IndexCount(int subMesh) const {
  return static_cast<std::uint32_t>(GetIndices(subMesh).size());
}

std::uint64_t Mesh::TotalIndexCount() const {
  std::uint64_t total = 0;
  for (auto& s : subMeshes_)
    total += s.size();
  return total;
}

void Mesh::RecalculateBounds() {
  // Without vertices there is no first corner to start from, so the box goes back to its default.
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  glm::vec3 lo = vertices_.front(), hi = vertices_.front();
  for (auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> n(vertices_.size(), glm::vec3(0.0f));
  for (auto& tris : subMeshes_) {
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
      const glm::vec3& a = vertices_[tris[t]];
      const glm::vec3& b = vertices_[tris[t + 1]];
      const glm::vec3& c = vertices_[tris[t + 2]];
      // Left at its full length, which is twice the triangle's area: that is what makes larger
      // triangles weigh more in the sum.
      glm::vec3 face = glm::cross(b - a, c - a);
      n[tris[t]] += face;
      n[tris[t + 1]] += face;
      n[tris[t + 2]] += face;
    }
  }
  for (auto& v : n) {
    float len = glm::length(v);
    // A vertex that no triangle uses, or whose faces cancel out, has a sum of zero; it gets an
    // upward normal instead of a division by zero.
    v = len > 0.0f ? v / len : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(n);
}

std::shared_ptr<Mesh> Mesh::CreateBox(const glm::vec3& size, const std::string& name) {
  auto mesh = std::make_shared<Mesh>(name);
  // A negative size gives the same box as the positive one, not one turned inside out.
  const glm::vec3 h = glm::abs(size) * 0.5f;
  // Each face: its outward normal n and the way up of a picture on it. The picture's right is
  // cross(n, up), so that seen from outside it reads upright and unmirrored: the four sides
  // with their up along +y, the lid with its lower edge toward -z (where the camera stands
  // facing the box's front), the bottom as the lid turned over toward the front.
  struct Face {
    glm::vec3 n, up;
  };
  const std::array<Face, 6> faces{{
      {{1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {0, 0, 1}},
      {{0, -1, 0}, {0, 0, -1}},
      {{0, 0, 1}, {0, 1, 0}},
      {{0, 0, -1}, {0, 1, 0}},
  }};

  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<std::uint32_t> indices;
  for (const Face& f : faces) {
    // For the +x face, n = (1, 0, 0) and up = (0, 1, 0) give right = (0, 0, 1). With size (2, 4,
    // 6), h is (1, 2, 3) and the lower left corner lands at (1, -2, -3) with uv (0, 0).
    const glm::vec3 right = glm::cross(f.n, f.up);
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // Lower left, upper left, upper right, lower right as the picture shows: cross(b - a, c - a)
    // of both triangles is cross(up, right) = n, outwards.
    const std::array<glm::vec2, 4> corners{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    for (auto& c : corners) {
      vertices.push_back((f.n + right * c.x + f.up * c.y) * h);
      normals.push_back(f.n);
      uvs.push_back((c + 1.0f) * 0.5f);
    }
    // Both triangles share the diagonal from corner 0 to 2; the second face, with base 4, gets 4,
    // 5, 6 and 4, 6, 7.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
      indices.push_back(base + i);
  }
  // The order matters: normals, uvs and indexes are checked against the vertices, and SetIndices
  // clears the closed mark, so SetClosed comes last.
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(std::move(uvs));
  mesh->SetIndices(0, std::move(indices));
  mesh->SetClosed(true);
  return mesh;
}

}  // namespace kavo
