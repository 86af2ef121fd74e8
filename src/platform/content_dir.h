#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kavo {

// Where the game's content (sets, scenes, tables, pictures, sounds) is read from. The game and
// every tool look for it from their own executable, so that an installed game needs no setting:
//  - $KAVO_ASSETS_DIR when it is set and not empty (then nothing else is tried);
//  - "assets" next to the executable (a build tree links the source tree's assets/ there);
//  - "../share/kavo-bricks" from the executable's folder (an installed game: /usr/games/kavo
//    reads /usr/share/kavo-bricks).
// The player's data (saves, preferences, log) is elsewhere: see Application.
class ContentDir {
 public:
  // The first candidate folder that exists; the first candidate when none does (a later read
  // then reports the missing file under it).
  static std::string Path();
  // The folders tried, in order.
  static std::vector<std::string> Candidates();
  // A content file: the path as it is when such a file exists, else the same path under Path().
  static std::string Resolve(const std::string& path);
  // "'A', 'B'": the candidates, for a message saying where the content was looked for.
  static std::string Describe();

  // Test seam: a fixed folder (no other is tried); std::nullopt goes back to the search.
  static void SetForTests(std::optional<std::string> dir);
  // Test seam: the executable's path to search from; std::nullopt asks the system again.
  static void SetExecutableForTests(std::optional<std::string> path);
};

}  // namespace kavo
