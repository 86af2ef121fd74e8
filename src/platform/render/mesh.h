#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"
#include "platform/render/facing_run.h"
#include "platform/render/mesh_parts.h"

namespace kavo {

// Geometry shared between renderers and colliders: vertices, normals, texture coordinates and
// sub-meshes, each a triangle list of indexes into the vertices. The bounds are kept in mesh
// space and follow the vertices. A data asset: hold it through std::shared_ptr.
// The world is left-handed (x right, y up, z forward, as the transforms are): a triangle's
// outward normal is cross(b - a, c - a), and front faces wind clockwise as seen on screen.
class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  // Replaces the vertices and recalculates the bounds. Sub-meshes that point past the new
  // vertices are emptied (logged); normals and uvs of another length are dropped.
  void SetVertices(std::vector<glm::vec3> vertices);
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  // Refused (logged) unless there is one normal per vertex.
  bool SetNormals(std::vector<glm::vec3> normals);
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  bool SetUvs(std::vector<glm::vec2> uvs);
  int VertexCount() const { return static_cast<int>(vertices_.size()); }

  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // Grows with empty sub-meshes or drops the last ones; negative counts are refused.
  void SetSubMeshCount(int count);
  // Sets a sub-mesh's triangle list (grows the sub-mesh count when needed). Refused (logged)
  // when the index is negative, the list is not whole triangles or an index is past the vertices.
  bool SetIndices(int subMesh, std::vector<std::uint32_t> indices);
  // The triangle list of a sub-mesh; empty for an index out of range.
  const std::vector<std::uint32_t>& GetIndices(int subMesh) const;
  std::uint32_t IndexCount(int subMesh) const;
  // Sum over all sub-meshes, in 64 bits.
  std::uint64_t TotalIndexCount() const;

  const Bounds& GetBounds() const { return bounds_; }
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();

  // Bumped on every change of vertices or indexes; colliders rebuild from a mesh that changed.
  std::uint64_t Version() const { return version_; }

  // Which triangles neighbours can hide, and where the mesh is solid (for merged drawing); null
  // when nobody said. Parts that point past the index lists are ignored when used.
  const std::shared_ptr<const MeshParts>& Parts() const { return parts_; }
  void SetParts(std::shared_ptr<const MeshParts> parts) { parts_ = std::move(parts); }

  // Whether the triangles close round solid bodies, every one facing out of its body: seen from
  // outside only, so the renderer may leave out the faces turned away from the eye. Off unless
  // the maker of the mesh says so (a flat decal, a card seen from both sides stay drawn whole);
  // new vertices or triangles clear it.
  bool Closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  // The triangles at the end of a sub-mesh that only a viewer in front of their planes can see
  // (a merged model's undersides); null when there are none. New vertices or triangles clear it.
  const std::shared_ptr<const FacingRun>& Facing() const { return facing_; }
  void SetFacing(std::shared_ptr<const FacingRun> run) { facing_ = std::move(run); }
  // How many indexes of a sub-mesh, from its start, to draw for a viewer (a point, w = 1, or a
  // direction toward a far light, w = 0) in mesh space: all of them unless a facing run says
  // that some cannot be seen from there.
  std::uint32_t IndicesSeenFrom(int subMesh, const glm::vec4& viewer) const;

  // A box of the given size centred on the origin, 24 vertices with face normals, one sub-mesh;
  // closed. The faces come in the order +x, -x, +y, -y, +z, -z, six indices each; a picture over
  // the texture coordinates reads upright and unmirrored on every face seen from outside (the
  // sides' up +y, the lid's up +z).
  static std::shared_ptr<Mesh> CreateBox(const glm::vec3& size, const std::string& name = "Box");

 private:
  std::string name_;
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<std::vector<std::uint32_t>> subMeshes_;
  Bounds bounds_;
  std::shared_ptr<const MeshParts> parts_;
  std::shared_ptr<const FacingRun> facing_;
  std::uint64_t version_ = 0;
  bool closed_ = false;
};

}  // namespace kavo
