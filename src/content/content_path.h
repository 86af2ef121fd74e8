#pragma once

#include <string>

namespace kavo {

// Where a path named by a content file leads. Every such path must stay inside the assets
// folder: it is made absolute under the folder, normalised, and its links followed; a path that
// then ends outside the folder (an absolute path, "..", a link that points out) is refused.
class ContentPath {
 public:
  // True with the resolved file in `resolved` when `relative` stays inside `assetsDir`.
  static bool Inside(const std::string& assetsDir, const std::string& relative,
                     std::string& resolved);
};

}  // namespace kavo
