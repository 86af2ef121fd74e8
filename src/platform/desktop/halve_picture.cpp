/*
 * Averages 2 × 2 blocks into a separate buffer and then moves it over the caller's, so the pixels
 * and both sides change together or not at all.
 */
#include "platform/desktop/halve_picture.h"

#include <cstddef>
#include <utility>

namespace kavo {

void HalvePicture(std::vector<unsigned char>& rgba, int& width, int& height) {
  // A side of 1 is refused as well, since it would halve to 0.
  if (width < 2 || height < 2 || width % 2 != 0 || height % 2 != 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
    return;
  const int w = width / 2, h = height / 2;
  std::vector<unsigned char> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  const auto at = [&](int x, int y, int c) {
    return static_cast<unsigned>(
        rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(x)) *
                 4u +
             static_cast<std::size_t>(c)]);
  };
  // Adding 2 before dividing by 4 rounds to nearest: 1, 2, 2 and 2 sum to 7, and 9 / 4 gives 2.
  // Four times 255 gives 1022 / 4 = 255, which still fits a byte.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c)
        out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
             static_cast<std::size_t>(x)) *
                4u +
            static_cast<std::size_t>(c)] =
            static_cast<unsigned char>((at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                        at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) +
                                        2u) /
                                       4u);
  rgba = std::move(out);
  width = w;
  height = h;
}

}  // namespace kavo
