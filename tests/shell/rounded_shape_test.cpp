#include "shell/rounded_shape.h"

#include <gtest/gtest.h>

namespace kavo {
namespace {

// Alpha and red of a pixel, rows from the bottom.
glm::ivec2 At(const Sprite& sprite, int x, int y) {
  const auto& px = sprite.Pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.Width()) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {px[i + 3], px[i]};
}

TEST(RoundedShapeTest, CornersAreCutTheMiddleIsSolidAndARaisedShapeHasALip) {
  auto flat = RoundedShape::Make({400, 200}, 40, false);
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->Size(), glm::ivec2(200, 100)) << "half the canvas size";
  EXPECT_EQ(At(*flat, 0, 0).x, 0) << "corner";
  EXPECT_EQ(At(*flat, 199, 99).x, 0) << "corner";
  EXPECT_EQ(At(*flat, 100, 50), glm::ivec2(255, 255)) << "middle";
  EXPECT_EQ(At(*flat, 100, 0).x, 255) << "a straight edge is solid";

  auto raised = RoundedShape::Make({400, 200}, 40, true);
  EXPECT_LT(At(*raised, 100, 2).y, 255) << "the bottom lip is darker";
  EXPECT_EQ(At(*raised, 100, 90).y, 255);
  EXPECT_EQ(RoundedShape::Make({400, 200}, 40, false), flat) << "one picture per shape";
}

TEST(RoundedShapeTest, HugeAndTinySizesStayWithinBounds) {
  auto huge = RoundedShape::Make({20000, 400}, 9999, false);
  ASSERT_TRUE(huge);
  EXPECT_LE(huge->Width(), 512);
  EXPECT_GE(huge->Height(), 4);
  auto tiny = RoundedShape::Make({0, -5}, 40, true);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->Size(), glm::ivec2(4, 4));
}

}  // namespace
}  // namespace kavo
