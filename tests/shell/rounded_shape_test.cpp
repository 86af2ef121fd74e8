/*
 * Checks the generated button and panel pictures through the points a viewer would see. At() maps
 * a point of the drawn rectangle back to a texel using the nine-part layout, so corners, lip and
 * rim are tested at their stretched positions. Identity of the returned pictures shows when shapes
 * share one from the cache and when they must not.
 */
#include "shell/rounded_shape.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/nine_slice.h"

namespace kavo {
namespace {

// Alpha and red of the texel a point of the shape's rectangle shows when the sprite is drawn
// into it in nine parts (nearest texel).
glm::ivec2 At(const Sprite& sprite, glm::vec2 size, glm::vec2 point) {
  const NineSlice nine = NineSlice::For(sprite, Rect{0, 0, size.x, size.y}, {0, 0}, {1, 1});
  auto texel = [](const std::array<float, 4>& lines, const std::array<float, 4>& uv, float p,
                  int texels) {
    int i = 0;
    // Finds which of the three strips holds the point. The search stops at the last strip, so a
    // point on or past the outer edge still belongs to it.
    while (i < 2 && p >= lines[static_cast<std::size_t>(i) + 1])
      ++i;
    const auto a = static_cast<std::size_t>(i);
    const float span = lines[a + 1] - lines[a];
    // A strip without width takes its start coordinate instead of dividing by zero.
    const float t = span > 0.0f ? (p - lines[a]) / span : 0.0f;
    const float u = uv[a] + (uv[a + 1] - uv[a]) * t;
    // A coordinate of 1 would give an index one past the last texel, so the result is clamped.
    return std::clamp(static_cast<int>(u * static_cast<float>(texels)), 0, texels - 1);
  };
  const int x = texel(nine.x, nine.u, point.x, sprite.Width());
  const int y = texel(nine.y, nine.v, point.y, sprite.Height());
  const auto& px = sprite.Pixels();
  // Pixels are stored row by row with four bytes each; alpha is at offset 3 and red at offset 0.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.Width()) +
                         static_cast<std::size_t>(x)) *
                        4;
  return {px[i + 3], px[i]};
}

TEST(RoundedShapeTest, CornersAreCutTheMiddleIsSolidAndARaisedShapeHasALip) {
  const glm::vec2 size{400, 200};
  auto flat = RoundedShape::Make(size, 40, false);
  ASSERT_TRUE(flat);
  EXPECT_TRUE(flat->IsSliced());
  EXPECT_EQ(At(*flat, size, {1, 1}).x, 0) << "corner";
  EXPECT_EQ(At(*flat, size, {399, 199}).x, 0) << "corner";
  EXPECT_EQ(At(*flat, size, {200, 100}), glm::ivec2(255, 255)) << "middle";
  EXPECT_EQ(At(*flat, size, {200, 1}).x, 255) << "a straight edge is solid";
  EXPECT_EQ(At(*flat, size, {1, 100}).x, 255) << "a straight edge is solid";
  // With radius 40 the corner circle is centred on (40, 40). The point (8, 8) is about 45 away and
  // so cut off, while (30, 30) is about 14 away and solid.
  EXPECT_EQ(At(*flat, size, {8, 8}).x, 0) << "the corner keeps its radius";
  EXPECT_EQ(At(*flat, size, {30, 30}).x, 255);

  auto raised = RoundedShape::Make(size, 40, true);
  EXPECT_LT(At(*raised, size, {200, 4}).y, 255) << "the bottom lip is darker";
  EXPECT_EQ(At(*raised, size, {200, 180}).y, 255);
  EXPECT_EQ(RoundedShape::Make(size, 40, false), flat) << "one picture per shape";

  auto rimmed = RoundedShape::Make(size, 40, false, 6);
  // y grows upwards, so 197 of 200 lies 3 below the top edge, within the rim of 6.
  EXPECT_LT(At(*rimmed, size, {200, 197}).y, 200) << "a dark rim along the top";
  EXPECT_EQ(At(*rimmed, size, {200, 100}).y, 255);
}

TEST(RoundedShapeTest, APictureHoldsOnlyItsBordersAndIsSharedAlongWhatStretches) {
  // A wide panel needs a picture the size of its corners, not of the panel.
  auto panel = RoundedShape::Make({1000, 600}, 36, false, 4);
  ASSERT_TRUE(panel);
  EXPECT_LE(panel->Width() * panel->Height(), 64 * 64);
  EXPECT_EQ(RoundedShape::Make({700, 900}, 36, false, 4), panel)
      << "same corners and rim, other size";
  // The lip follows the shape's height: a taller raised button has a taller lip.
  const glm::vec2 low{240, 110}, tall{240, 440};
  auto lowButton = RoundedShape::Make(low, 26, true, 4);
  auto tallButton = RoundedShape::Make(tall, 26, true, 4);
  EXPECT_NE(lowButton, tallButton);
  EXPECT_LT(At(*tallButton, tall, {120, 36}).y, 255) << "inside the tall lip";
  EXPECT_EQ(At(*lowButton, low, {120, 36}).y, 255) << "above the low lip";
  EXPECT_EQ(RoundedShape::Make({600, 110}, 26, true, 4), lowButton) << "only wider";
}

TEST(RoundedShapeTest, HugeAndTinySizesStayWithinBounds) {
  // The radius is far beyond half the height of 400, so it has to be limited for the middle to
  // stay solid, and the picture's width must stay within 512 whatever the shape's size.
  auto huge = RoundedShape::Make({20000, 400}, 9999, false);
  ASSERT_TRUE(huge);
  EXPECT_LE(huge->Width(), 512);
  EXPECT_GE(huge->Height(), 4);
  EXPECT_EQ(At(*huge, {20000, 400}, {10000, 200}).x, 255) << "middle";
  // Zero and negative sizes still give a usable picture of 4 by 4 instead of an empty handle.
  auto tiny = RoundedShape::Make({0, -5}, 40, true);
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->Size(), glm::ivec2(4, 4));
  EXPECT_FALSE(tiny->IsSliced()) << "too small to cut: drawn whole";
}

}  // namespace
}  // namespace kavo
