#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kavo {

// Keeps a file the game read but could not understand out of the way, so that the next save starts
// afresh without overwriting what the player had.
class DamagedFile {
 public:
  // Renames `path` to the first free name "<path>.damaged-N" in the same folder. When the
  // rename is refused, writes `bytes` (what was read of the file) to that name instead, and the
  // original may then be replaced by the next save. Returns the name the file was kept under, or an
  // empty string (logged as an error) when it could not be kept; the file is then left where it
  // was.
  static std::string KeepAside(const std::string& path, std::span<const std::uint8_t> bytes = {});

  // A file that is there but cannot be read (no permission, an I/O error, not a regular file) is
  // not damaged: nothing is known about its content. It is left where it is, and the game plays
  // on in memory so that no save replaces it. Said once in the log, with `problem`.
  static void KeepUnread(const std::string& path, const std::string& problem);
};

}  // namespace kavo
