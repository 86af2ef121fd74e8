// Box pictures read for a small window are halved before they go to the GPU: each texel the
// rounded mean of the four it covers, and a picture that cannot be halved is left alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/halve_picture.h"

namespace kavo {

TEST(HalvePicture, EachTexelIsTheRoundedMeanOfFour) {
  // 4 × 2 texels: two 2 × 2 blocks, the second with a mean of 2.5 that rounds up.
  std::vector<unsigned char> rgba = {
      0,   0,   0,   255, 255, 255, 255, 255, 1, 2, 3, 4, 1, 2, 3, 4,
      255, 255, 255, 255, 0,   0,   0,   255, 3, 4, 3, 4, 5, 2, 3, 4,
  };
  int w = 4, h = 2;
  HalvePicture(rgba, w, h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 1);
  const std::vector<unsigned char> expected = {128, 128, 128, 255, 3, 3, 3, 4};
  EXPECT_EQ(rgba, expected);
}

TEST(HalvePicture, LeavesPicturesItCannotHalveAsTheyAre) {
  struct Case {
    int width, height;
    std::size_t bytes;
  };
  for (const Case c : {Case{3, 2, 24}, Case{2, 3, 24}, Case{1, 1, 4}, Case{2, 2, 12}}) {
    std::vector<unsigned char> rgba(c.bytes, 7);
    int w = c.width, h = c.height;
    HalvePicture(rgba, w, h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(rgba.size(), c.bytes);
  }
}

}  // namespace kavo
