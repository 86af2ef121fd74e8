#pragma once

#include <string>
#include <string_view>

namespace kavo {

// The game's version: one number for the game, its tools and the package they come in, set by
// the build from the project's version.
class Version {
 public:
  static std::string_view Number();
  // What `--version` prints: "PROGRAM (Kavo Bricks) NUMBER".
  static std::string Line(std::string_view program);
};

}  // namespace kavo
