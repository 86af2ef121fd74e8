/*
 * Finds a piece's mesh, measures its longest side in world units and enlarges the piece when that
 * falls short of a given size.
 */
#include "building/floor_piece_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"

namespace kavo {
namespace {

// Goes depth first, the object itself before its children; a filter without a mesh is passed over.
const MeshFilter* FirstMesh(const GameObject& object) {
  if (const auto own = object.GetComponent<MeshFilter>(); own && own->SharedMesh())
    return own.Get();
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const GameObject* child = object.Child(i))
      if (const MeshFilter* below = FirstMesh(*child))
        return below;
  return nullptr;
}

}  // namespace

float FloorPieceScale::LongestSide(const GameObject& piece) {
  const MeshFilter* filter = FirstMesh(piece);
  if (!filter)
    return 0.0f;
  // The absolute scale keeps a mirrored piece's size positive.
  const glm::vec3 size =
      filter->SharedMesh()->GetBounds().Size() * glm::abs(filter->transform().LossyScale());
  const float longest = std::max({size.x, size.y, size.z});
  return std::isfinite(longest) ? longest : 0.0f;
}

float FloorPieceScale::Apply(GameObject& piece, float smallest) {
  if (!(smallest > 0.0f) || !std::isfinite(smallest))
    return 1.0f;
  const float longest = LongestSide(piece);
  if (!(longest > 0.0f) || longest >= smallest)
    return 1.0f;
  // A longest side of 0.2 with a smallest of 0.5 gives 2.5.
  const float factor = smallest / longest;
  piece.transform().SetLocalScale(piece.transform().LocalScale() * factor);
  return factor;
}

}  // namespace kavo
