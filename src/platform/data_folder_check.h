#pragma once

#include <string>

#include "platform/files.h"

namespace kavo {

// What a run finds in its data folder before the first save. A folder that cannot be written at
// all (read-only, not a folder, no access) switches the game to memory only, said once in the
// log. A folder that fails for a reason that can pass (a full disk, a quota, an I/O error) is
// only warned about: the saves fail like any failed save and are tried again until there is
// room, so the profile reaches the disk as soon as space comes back.
class DataFolderCheck {
 public:
  static Files::FolderState Run(const std::string& folder);
};

}  // namespace kavo
