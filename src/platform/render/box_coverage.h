#pragma once

#include <vector>

#include "platform/render/bounds.h"

namespace kavo {

// Whether axis-aligned boxes together fill another box (which may be flat), up to a tolerance.
class BoxCoverage {
 public:
  // True when every point of `box` lies in one of `fillers` (each grown by `tolerance`). Exact
  // for boxes: the box is cut along every filler's faces and each cell is tested.
  static bool Covered(const Bounds& box, const std::vector<Bounds>& fillers, float tolerance);
  // True when the two boxes share a volume, not only a face, edge or corner.
  static bool Overlap(const Bounds& a, const Bounds& b, float tolerance);
  // True when the two boxes touch or overlap (closed boxes grown by `tolerance`).
  static bool Touch(const Bounds& a, const Bounds& b, float tolerance);
};

}  // namespace kavo
