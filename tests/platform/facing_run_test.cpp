/*
 * Checks how many indexes of a sub-mesh have to be drawn for a given viewer when the sub-mesh ends
 * in parts that share one facing direction. The same three-part run serves both tests: one moves
 * the viewer, the other damages the run. The expected count is the end of the last part whose
 * plane the viewer has reached, and the full count whenever the run or the viewer cannot be used.
 */
#include <gtest/gtest.h>

#include "platform/render/facing_run.h"

namespace kavo {
namespace {

// Three parts facing +x on the planes x = -1, 0 and 2, after 30 indexes drawn always.
FacingRun ThreeParts() {
  FacingRun run;
  run.facing = {1, 0, 0};
  run.first = 30;
  run.offsets = {-1, 0, 2};
  run.ends = {36, 48, 60};
  return run;
}

TEST(FacingRunTest, AViewerSeesThePartsWhosePlanesItIsInFrontOf) {
  struct Case {
    const char* viewer;
    glm::vec4 at;
    std::uint32_t drawn;
  };
  // The w = 2 point stands at x = 1 / 2 = 0.5, past the planes -1 and 0 but not 2, so 48.
  const Case cases[] = {
      {"behind every plane", {-5, 3, 3, 1}, 30},
      {"in front of the first", {-0.5f, 0, 0, 1}, 36},
      {"on the middle plane: seen", {0, 0, 0, 1}, 48},
      {"in front of all", {9, 0, 0, 1}, 60},
      {"a point given with w = 2", {1, 0, 0, 2}, 48},
      {"a light on their side", {0.1f, 1, 0, 0}, 60},
      {"a light behind them", {-0.1f, 1, 0, 0}, 30},
      {"no viewer (w < 0): nothing left out", {-5, 0, 0, -1}, 60},
  };
  const FacingRun run = ThreeParts();
  for (const Case& c : cases)
    EXPECT_EQ(run.IndicesSeenFrom(c.at, 60), c.drawn) << c.viewer;
}

TEST(FacingRunTest, ARunThatDoesNotHoldTogetherLeavesNothingOut) {
  const glm::vec4 behind(-5, 0, 0, 1);
  FacingRun past = ThreeParts();
  EXPECT_EQ(past.IndicesSeenFrom(behind, 48), 48u) << "its parts end past the sub-mesh";
  FacingRun unordered = ThreeParts();
  unordered.offsets = {0, -1, 2};
  EXPECT_EQ(unordered.IndicesSeenFrom(behind, 60), 60u);
  FacingRun uneven = ThreeParts();
  uneven.ends.pop_back();
  EXPECT_EQ(uneven.IndicesSeenFrom(behind, 60), 60u);
  FacingRun late = ThreeParts();
  late.first = 40;
  EXPECT_EQ(late.IndicesSeenFrom(behind, 60), 60u) << "a part ends before the run starts";
}

}  // namespace
}  // namespace kavo
