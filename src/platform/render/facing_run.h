#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace kavo {

// The last triangles of a sub-mesh, made of parts that can be seen only from in front of a plane
// facing one way (the undersides of a model's bricks, hidden inside them from anything above).
// The parts come in the order of their planes along that way, so what a viewer can see of them
// is always a run from the start: the renderer draws the sub-mesh's indexes up to there.
struct FacingRun {
  int subMesh = 0;
  glm::vec3 facing{0.0f};   // in mesh space; the way the parts' planes face
  std::uint32_t first = 0;  // the index where the run's parts start
  // Each part's plane, dot(facing, p) = offsets[k] (rising), and the index just after it.
  std::vector<float> offsets;
  std::vector<std::uint32_t> ends;

  // How many indexes of the sub-mesh, from its start, hold all that a viewer can see: a point
  // (w = 1) or a direction toward a far light (w = 0), in mesh space. A viewer on a plane sees
  // its part (nothing is left out on a guess); a run that does not hold together (ends out of
  // order) leaves nothing out.
  std::uint32_t IndicesSeenFrom(const glm::vec4& viewer, std::uint32_t indexCount) const;
};

}  // namespace kavo
