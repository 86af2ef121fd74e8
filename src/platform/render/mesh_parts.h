#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/bounds.h"

namespace kavo {

// A coarser version of a part, drawn instead of it when the part measures fewer than
// `belowPixels` across on screen: its own triangles, in mesh space.
struct MeshPartLevel {
  float belowPixels = 0.0f;
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<std::uint32_t> indices;
};

// One part of a mesh: a run of triangles of one sub-mesh (indexes first .. first + count of its
// index list) that other solid things can hide. When `cover` lies wholly inside the solids of
// other meshes drawn next to it (their boxes, touching it or around it), nothing of the part can
// be seen and a merged drawing leaves it out. A part without a cover is always drawn.
struct MeshPart {
  int subMesh = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  bool hasCover = false;
  Bounds cover;  // in mesh space; may be flat (a face lying on a plane)
  // Its size across in mesh units, and coarser versions of it, each for a smaller size on screen
  // than the one before (a merged drawing picks one by the part's projected size).
  float size = 0.0f;
  std::vector<MeshPartLevel> levels;
  // Non-zero: the part lies on the plane of its cover facing this way, with the mesh's solids
  // behind it, and can be seen only from in front of that plane (a brick's underside from
  // below). A merged drawing puts such parts last, so that a view from behind leaves them out.
  glm::vec3 facing{0.0f};
};

// How a mesh's triangles fall into parts that neighbours can hide, and the boxes inside which the
// mesh is solid (through which nothing behind can be seen). Triangles in no part are always
// drawn. Kept with the mesh (Mesh::SetParts) by whoever made it; a data asset, shared.
struct MeshParts {
  std::vector<MeshPart> parts;
  std::vector<Bounds> solids;  // in mesh space
};

}  // namespace kavo
