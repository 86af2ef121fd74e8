/*
 * Pins down a global, seedable random generator: equal seeds repeat a sequence and results stay
 * within their ranges. The tests set a seed first because the generator's state is shared between
 * them.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <set>
#include <vector>

namespace kavo {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  auto draw = [] {
    std::vector<float> values;
    for (int i = 0; i < 20; ++i) {
      // Argument types pick the overload: ints exclude the maximum, floats include it. Ints this
      // small convert to float exactly, so the sequences compare exactly.
      values.push_back(static_cast<float>(Random::Range(0, 1000)));
      values.push_back(Random::Range(-5.0f, 5.0f));
      glm::vec2 p = Random::InsideUnitCircle();
      values.push_back(p.x);
      values.push_back(p.y);
    }
    return values;
  };
  Random::Seed(42);
  std::vector<float> first = draw();
  Random::Seed(42);
  EXPECT_EQ(draw(), first);
  Random::Seed(43);
  EXPECT_NE(draw(), first);

  // Fixed for every machine and standard library: the engine and ranges are our own.
  Random::Seed(5489);
  EXPECT_EQ(Random::Range(0, INT_MAX), 1351727965);
}

TEST(RandomTest, IntegerRangesExcludeTheMaximum) {
  Random::Seed(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  // With 2000 draws over five values, a value left out would mean a skewed range.
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
  EXPECT_EQ(Random::Range(4, 4), 4);
  // An empty or reversed int range gives its first argument.
  EXPECT_EQ(Random::Range(9, 3), 9);
  for (int i = 0; i < 100; ++i) {
    // This span does not fit an int, so a plain signed subtraction would overflow.
    int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  Random::Seed(11);
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Range(1.0f, 2.0f);
    ASSERT_GE(v, 1.0f);
    ASSERT_LE(v, 2.0f);
    float reversed = Random::Range(2.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 2.0f);
    float unit = Random::Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
    glm::vec2 p = Random::InsideUnitCircle();
    ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  // An infinite end gives the minimum rather than infinity or NaN.
  EXPECT_EQ(Random::Range(1.0f, std::numeric_limits<float>::infinity()), 1.0f);
}

}  // namespace
}  // namespace kavo
