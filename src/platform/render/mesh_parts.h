#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/bounds.h"

namespace kavo {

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
};

// How a mesh's triangles fall into parts that neighbours can hide, and the boxes inside which the
// mesh is solid (through which nothing behind can be seen). Triangles in no part are always
// drawn. Kept with the mesh (Mesh::SetParts) by whoever made it; a data asset, shared.
struct MeshParts {
  std::vector<MeshPart> parts;
  std::vector<Bounds> solids;  // in mesh space
};

}  // namespace kavo
