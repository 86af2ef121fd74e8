#pragma once

#include <string>

namespace kavo {

// Whether a sound or picture file can be used, read the way the game reads it: an empty
// string when it can, else what is wrong with it.
class MediaCheck {
 public:
  // A WAV or Ogg Vorbis file with content of a known, non-zero length.
  static std::string Sound(const std::string& path);
  // A PNG file with a sane size (1 to 4096 pixels each way).
  static std::string Picture(const std::string& path);
};

}  // namespace kavo
