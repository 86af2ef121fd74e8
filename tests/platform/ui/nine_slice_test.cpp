/*
 * Checks how a bordered sprite is cut into a three-by-three grid. Each axis gets four position
 * lines and four texture lines; positions depend on the border size in units and the target
 * rectangle, texture lines on the border's share of the sprite.
 */
#include "platform/ui/nine_slice.h"

#include <gtest/gtest.h>

#include "platform/render/sprite.h"

namespace kavo {
namespace {

void ExpectLines(const std::array<float, 4>& actual, std::array<float, 4> expected,
                 const char* what = "") {
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << " line " << i;
}

Sprite Bordered(glm::vec2 size, glm::vec4 border, float pixelsPerUnit) {
  Sprite s;
  s.rect = Rect{0, 0, size.x, size.y};
  s.border = border;
  s.pixelsPerUnit = pixelsPerUnit;
  return s;
}

TEST(NineSliceTest, CornersKeepTheirSizeEdgesAndMiddleStretch) {
  // 40x40 texels, borders 10 left, 12 bottom, 14 right, 16 top, 2 texels per unit.
  const Sprite s = Bordered({40, 40}, {10, 12, 14, 16}, 2.0f);
  // The left border is 10 / 2 = 5 units, giving 105, and the right 14 / 2 = 7, giving 393. In the
  // texture they lie at 10 / 40 and 26 / 40.
  const NineSlice n = NineSlice::For(s, Rect{100, 50, 300, 200}, {0, 0}, {1, 1});
  ExpectLines(n.x, {100, 105, 393, 400});
  ExpectLines(n.y, {50, 56, 242, 250});
  ExpectLines(n.u, {0.0f, 0.25f, 0.65f, 1.0f});
  ExpectLines(n.v, {0.0f, 0.3f, 0.6f, 1.0f});
}

TEST(NineSliceTest, TooSmallARectangleShrinksBothBordersAlike) {
  const Sprite s = Bordered({40, 40}, {10, 10, 30, 0}, 1.0f);
  const NineSlice n = NineSlice::For(s, Rect{0, 0, 20, 5}, {0, 0}, {1, 1});
  ExpectLines(n.x, {0, 5, 5, 20}, "10:30 kept, scaled to 20");
  ExpectLines(n.y, {0, 5, 5, 5}, "only the bottom border, shrunk");
  ExpectLines(n.u, {0.0f, 0.25f, 0.25f, 1.0f}, "texture lines stay");
}

TEST(NineSliceTest, ASpriteInPartOfATextureMapsItsBordersInsideThatPart) {
  Sprite s = Bordered({20, 10}, {5, 0, 5, 0}, 1.0f);
  // The sprite covers u from 0.5 to 1, so a border of 5 in 20 texels moves the line by a quarter
  // of 0.5, to 0.625.
  const NineSlice n = NineSlice::For(s, Rect{0, 0, 100, 10}, {0.5f, 0.0f}, {1.0f, 0.5f});
  ExpectLines(n.u, {0.5f, 0.625f, 0.875f, 1.0f});
  ExpectLines(n.v, {0.0f, 0.0f, 0.5f, 0.5f});
  ExpectLines(n.x, {0, 5, 95, 100});
}

TEST(NineSliceTest, WithoutADensityTheBordersTakeNoRoom) {
  const Sprite s = Bordered({40, 40}, {10, 10, 10, 10}, 0.0f);
  const NineSlice n = NineSlice::For(s, Rect{0, 0, 50, 30}, {0, 0}, {1, 1});
  ExpectLines(n.x, {0, 0, 50, 50});
  ExpectLines(n.u, {0.0f, 0.25f, 0.75f, 1.0f});
}

}  // namespace
}  // namespace kavo
