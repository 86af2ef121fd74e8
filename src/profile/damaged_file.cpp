/*
 * Moves a file to its first free numbered name, from 1 to 999, or writes its bytes there when the
 * move fails.
 */
#include "profile/damaged_file.h"

#include "platform/files.h"
#include "platform/log.h"

namespace kavo {

std::string DamagedFile::KeepAside(const std::string& path, std::span<const std::uint8_t> bytes) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = path + ".damaged-" + std::to_string(n);
    if (Files::Exists(aside) || Files::DirectoryExists(aside))
      continue;
    if (Files::Move(path, aside) || (!bytes.empty() && Files::WriteAllBytes(aside, bytes))) {
      Log::Warning("The unreadable file '" + path + "' was kept as '" + aside + "'");
      return aside;
    }
    // Only the first free name is tried; a failure there ends the search.
    break;
  }
  Log::Error("The unreadable file '" + path + "' could not be kept aside");
  return {};
}

}  // namespace kavo
