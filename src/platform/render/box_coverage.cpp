/*
 * Compares axis-aligned boxes within a tolerance: whether two overlap, whether they touch, and
 * whether several together fill another. The filling test cuts the box into a grid along the
 * fillers' faces and checks the middle of each cell, which can stand for the whole cell because no
 * face crosses it by more than about the tolerance.
 */
#include "platform/render/box_coverage.h"

#include <algorithm>

namespace kavo {
namespace {

// The cut points of one axis inside [lo, hi]: its ends and every filler face between them.
std::vector<float> Cuts(float lo, float hi, const std::vector<glm::vec3>& mins,
                        const std::vector<glm::vec3>& maxs, int axis, float tolerance) {
  std::vector<float> cuts{lo, hi};
  for (std::size_t i = 0; i < mins.size(); ++i) {
    for (float v : {mins[i][axis], maxs[i][axis]})
      if (v > lo + tolerance && v < hi - tolerance)
        cuts.push_back(v);
  }
  std::sort(cuts.begin(), cuts.end());
  std::vector<float> merged;
  // Each value is compared with the last one kept. With tolerance 0.01, cuts 0, 0.5, 0.505 and 1
  // become 0, 0.5 and 1; an axis no longer than the tolerance keeps only lo.
  for (float v : cuts)
    if (merged.empty() || v - merged.back() > tolerance)
      merged.push_back(v);
  return merged;
}

// Middles of the cells between the cuts; the one point of a flat axis.
std::vector<float> Middles(const std::vector<float>& cuts) {
  // A flat axis must still give one test position; with none, the loops in Covered would test
  // nothing and report it filled.
  if (cuts.size() < 2)
    return cuts;
  std::vector<float> middles;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
    middles.push_back(0.5f * (cuts[i] + cuts[i + 1]));
  return middles;
}

}  // namespace

bool BoxCoverage::Overlap(const Bounds& a, const Bounds& b, float tolerance) {
  // On an axis where the boxes are apart, hi - lo is negative. For x ranges 0..1 and 1..2 it is 0,
  // which fails here at tolerance 0 but passes in Touch.
  const glm::vec3 lo = glm::max(a.Min(), b.Min()), hi = glm::min(a.Max(), b.Max());
  return hi.x - lo.x > tolerance && hi.y - lo.y > tolerance && hi.z - lo.z > tolerance;
}

bool BoxCoverage::Touch(const Bounds& a, const Bounds& b, float tolerance) {
  const glm::vec3 lo = glm::max(a.Min(), b.Min()), hi = glm::min(a.Max(), b.Max());
  return hi.x - lo.x >= -tolerance && hi.y - lo.y >= -tolerance && hi.z - lo.z >= -tolerance;
}

bool BoxCoverage::Covered(const Bounds& box, const std::vector<Bounds>& fillers, float tolerance) {
  const glm::vec3 lo = box.Min(), hi = box.Max();
  std::vector<glm::vec3> mins, maxs;
  for (const Bounds& f : fillers) {
    // Growing both neighbours closes small gaps: at tolerance 0.01, fillers ending at 0.996 and
    // starting at 1.004 reach 1.006 and 0.994.
    const glm::vec3 fLo = f.Min() - tolerance, fHi = f.Max() + tolerance;
    if (glm::all(glm::lessThanEqual(fLo, lo)) && glm::all(glm::greaterThanEqual(fHi, hi)))
      return true;  // one filler holds it all: the common case
    const glm::vec3 cLo = glm::max(fLo, lo), cHi = glm::min(fHi, hi);
    // Equality keeps pieces of zero thickness, which a flat box needs.
    if (glm::all(glm::lessThanEqual(cLo, cHi))) {
      mins.push_back(cLo);
      maxs.push_back(cHi);
    }
  }
  if (mins.size() < 2)
    return false;  // none holds it alone, and one piece cannot fill it
  const std::vector<float> xs = Middles(Cuts(lo.x, hi.x, mins, maxs, 0, tolerance));
  const std::vector<float> ys = Middles(Cuts(lo.y, hi.y, mins, maxs, 1, tolerance));
  const std::vector<float> zs = Middles(Cuts(lo.z, hi.z, mins, maxs, 2, tolerance));
  // With n pieces an axis has at most 2n + 1 cells, so the work can grow with the fourth power of
  // n.
  for (float x : xs)
    for (float y : ys)
      for (float z : zs) {
        const glm::vec3 p(x, y, z);
        bool inside = false;
        for (std::size_t i = 0; i < mins.size() && !inside; ++i)
          inside = glm::all(glm::lessThanEqual(mins[i], p)) &&
                   glm::all(glm::greaterThanEqual(maxs[i], p));
        if (!inside)
          return false;
      }
  return true;
}

}  // namespace kavo
