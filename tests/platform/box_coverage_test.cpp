/*
 * Checks the box geometry tests: whether a set of filler boxes leaves no part of a box uncovered,
 * and whether two boxes touch or truly overlap. The calls take a tolerance, 1e-4 here, that
 * decides how small a gap still counts as contact.
 */
#include <gtest/gtest.h>

#include "platform/render/box_coverage.h"

namespace kavo {
namespace {

Bounds Box(glm::vec3 lo, glm::vec3 hi) {
  return Bounds::FromMinMax(lo, hi);
}

TEST(BoxCoverageTest, BoxesFillABoxOnlyWhenNoPointIsLeftOut) {
  const Bounds unit = Box({0, 0, 0}, {1, 1, 1});
  // With no height this box has zero volume, so coverage of it can't be judged by comparing
  // volumes.
  const Bounds top = Box({0, 1, 0}, {1, 1, 1});  // a flat face on y = 1
  struct Case {
    const char* what;
    Bounds box;
    std::vector<Bounds> fillers;
    bool covered;
  };
  const Case cases[] = {
      {"nothing fills nothing", unit, {}, false},
      {"one box round it", unit, {Box({-1, -1, -1}, {2, 2, 2})}, true},
      {"two halves meeting",
       unit,
       {Box({0, 0, 0}, {0.5f, 1, 1}), Box({0.5f, 0, 0}, {1, 1, 1})},
       true},
      {"four quarters, one missing",
       unit,
       {Box({0, 0, 0}, {0.5f, 1, 0.5f}), Box({0.5f, 0, 0}, {1, 1, 0.5f}),
        Box({0, 0, 0.5f}, {0.5f, 1, 1})},
       false},
      {"a gap between two halves",
       unit,
       {Box({0, 0, 0}, {0.45f, 1, 1}), Box({0.55f, 0, 0}, {1, 1, 1})},
       false},
      {"a face under the brick lying on it", top, {Box({0, 1, 0}, {1, 2, 1})}, true},
      {"a face under two bricks side by side",
       top,
       {Box({0, 1, 0}, {0.5f, 2, 1}), Box({0.5f, 1, 0}, {1, 1.3f, 1})},
       true},
      {"a face half under a brick", top, {Box({0, 1, 0}, {0.5f, 2, 1})}, false},
      {"a face a little short of its neighbour", top, {Box({0, 1.01f, 0}, {1, 2, 1})}, false},
      {"a face within the tolerance of it", top, {Box({0, 1.00001f, -0.00001f}, {1, 2, 1})}, true},
      {"overlapping fillers",
       unit,
       {Box({0, 0, 0}, {0.7f, 1, 1}), Box({0.3f, 0, 0}, {1, 1, 0.6f}),
        Box({0.3f, 0, 0.5f}, {1, 1, 1})},
       true},
  };
  // The overlapping fillers have volumes 0.7 + 0.42 + 0.35 = 1.47 against a unit box, so a sum of
  // volumes proves nothing either. For the flat face, a gap of 0.01 exceeds the tolerance and
  // fails, while 0.00001 passes.
  for (const Case& c : cases)
    EXPECT_EQ(BoxCoverage::Covered(c.box, c.fillers, 1e-4f), c.covered) << c.what;
}

TEST(BoxCoverageTest, TouchingIsNotOverlapping) {
  const Bounds a = Box({0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(BoxCoverage::Touch(a, Box({1, 0, 0}, {2, 1, 1}), 1e-4f));
  // The boxes share just the plane x = 1, which is contact without common volume.
  EXPECT_FALSE(BoxCoverage::Overlap(a, Box({1, 0, 0}, {2, 1, 1}), 1e-4f));
  EXPECT_TRUE(BoxCoverage::Overlap(a, Box({0.5f, 0.5f, 0.5f}, {2, 2, 2}), 1e-4f));
  // The gap of 0.1 along x is far beyond the tolerance.
  EXPECT_FALSE(BoxCoverage::Touch(a, Box({1.1f, 0, 0}, {2, 1, 1}), 1e-4f));
}

}  // namespace
}  // namespace kavo
