#pragma once

#include <string>

namespace kavo {

// The folder the player's profile and set progress live in. The game reads it only through
// this class, so that the data folder has one source.
//
// Until a folder is set, it is the one named by the environment variable KAVO_DATA_DIR, else
// $XDG_DATA_HOME/kavo-bricks, else $HOME/.local/share/kavo-bricks (created on first use).
class PersistentFolder {
 public:
  static std::string Path();
  // Uses this folder from now on (tests point it at a temporary folder). An empty path goes
  // back to the default.
  static void SetPath(const std::string& path);
};

}  // namespace kavo
