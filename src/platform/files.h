#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

// Whole-file helpers for the game's data folder. Paths are UTF-8 strings. Nothing here
// throws: every operation reports success as a boolean and logs an error naming the path and
// the reason when it fails.
//
// Writes replace the target atomically: the content goes to a temporary file in the same
// folder, is flushed to disk and renamed over the target, then the folder is flushed. A crash,
// a full disk or any other failure therefore leaves either the old file or the new one, never
// a half-written one.
class Files {
 public:
  // True for an existing regular file (not a folder).
  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectory(const std::string& path);

  static bool ReadAllText(const std::string& path, std::string& out);
  static bool ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& out);

  // The folder of the target must exist. On failure the old file is left untouched.
  static bool WriteAllText(const std::string& path, std::string_view text);
  static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);

  // Deletes a file. A missing file is no error (true); a folder is refused.
  static bool Delete(const std::string& path);
  // Renames a file, replacing an existing target (same file system).
  static bool Move(const std::string& from, const std::string& to);
  // Joins two path parts with one '/'; an absolute second part is returned as it is.
  static std::string Combine(std::string_view a, std::string_view b);

  // Test seam: when set and the predicate returns true for the target path, a write fails
  // after part of the content reached the temporary file, as a full disk would. Pass an empty
  // function to turn it off.
  static void SetWriteFaultForTests(std::function<bool(const std::string& path)> fault);
};

}  // namespace kavo
