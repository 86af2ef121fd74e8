#pragma once

#include <vector>

namespace kavo {

// Halves an RGBA picture (rows of width × 4 bytes): each texel becomes the rounded mean of the
// four it covers, as the next mipmap level holds it. The caller checks that both sides are even
// and that `rgba` holds width × height texels; a picture that does not is left as it is.
void HalvePicture(std::vector<unsigned char>& rgba, int& width, int& height);

}  // namespace kavo
