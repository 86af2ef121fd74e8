#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kavo {

// Keeps a file the game could not read out of the way, so that the next save starts afresh
// without overwriting what the player had.
class DamagedFile {
 public:
  // Renames `path` to the first free name "<path>.damaged-N" in the same folder. When the
  // rename is refused, writes `bytes` (what was read of the file) to that name instead, and the
  // original may then be replaced by the next save. Returns the name the file was kept under, or an
  // empty string (logged as an error) when it could not be kept; the file is then left where it
  // was.
  static std::string KeepAside(const std::string& path, std::span<const std::uint8_t> bytes = {});
};

}  // namespace kavo
