#include "platform/render/facing_run.h"

#include <algorithm>

namespace kavo {

std::uint32_t FacingRun::IndicesSeenFrom(const glm::vec4& viewer, std::uint32_t indexCount) const {
  if (first > indexCount || offsets.size() != ends.size() ||
      !std::is_sorted(offsets.begin(), offsets.end()) ||
      !std::is_sorted(ends.begin(), ends.end()) ||
      (!ends.empty() && (ends.front() < first || ends.back() > indexCount)))
    return indexCount;
  // In front of the plane of part k: dot(facing, viewer.xyz) > offsets[k] * viewer.w.
  const float along = glm::dot(facing, glm::vec3(viewer));
  std::size_t seen = 0;
  if (viewer.w < 0.0f)
    return indexCount;
  if (viewer.w == 0.0f) {
    seen = along >= 0.0f ? offsets.size() : 0;
  } else {
    const float at = along / viewer.w;
    // Parts whose plane lies at or below the viewer's height along the facing way.
    seen = static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), at) -
                                    offsets.begin());
  }
  return seen == 0 ? first : ends[seen - 1];
}

}  // namespace kavo
