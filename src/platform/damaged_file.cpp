/*
 * Handles two kinds of trouble with a file: one that was read but not understood is moved or
 * copied to a free name, and one that could not be read stays put while saving switches to memory
 * only.
 */
#include "platform/damaged_file.h"

#include <sys/stat.h>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"

namespace kavo {

std::string DamagedFile::KeepAside(const std::string& path, std::span<const std::uint8_t> bytes) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    struct stat taken {};
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    if (::lstat(aside.c_str(), &taken) == 0)
      continue;  // every damaged copy keeps its own name: nothing is ever overwritten
    if (Files::Move(path, aside) || (!bytes.empty() && Files::WriteAllBytes(aside, bytes))) {
      Log::Warning("The unreadable file '" + path + "' was kept as '" + aside + "'");
      return aside;
    }
    // Only the first free name is tried; when both the move and the copy fail there, the error
    // below is logged.
    break;
  }
  Log::Error("The unreadable file '" + path + "' could not be kept aside");
  return {};
}

void DamagedFile::KeepUnread(const std::string& path, const std::string& problem) {
  if (PendingSaves::MemoryOnly())
    return;  // already playing in memory, and already said why
  Log::Error("The file '" + path + "' cannot be read (" + problem +
             "); it is left as it is and progress is kept in memory only");
  PendingSaves::SetMemoryOnly(true, "'" + path + "' cannot be read: " + problem);
}

}  // namespace kavo
