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
// The steps of a write, a read and the data folder's write probe that a test can make fail.
enum class FileStep { Write, Rename, Flush, Read, Probe };

// Writes replace the target atomically: the content goes to a temporary file in the same
// folder and is renamed over the target before the call returns, so any later read sees the new
// content, and a crash, a full disk or any other failure leaves either the old file or the new
// one, never a half-written one. Making the file and its folder durable on disk (what survives
// a power loss) is left to the background flusher (FileFlusher), in the order of the writes.
class Files {
 public:
  // True for an existing regular file (not a folder).
  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the folder and its missing parents. True when the folder exists afterwards.
  static bool CreateDirectory(const std::string& path);

  // Only a regular file is read: a folder, a pipe or a device is refused without opening it
  // for reading, so that nothing can block the game. `problem` (when given) says why a read
  // failed.
  static bool ReadAllText(const std::string& path, std::string& out);
  static bool ReadAllText(const std::string& path, std::string& out, std::string& problem);
  static bool ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& out);
  static bool ReadAllBytes(const std::string& path, std::vector<std::uint8_t>& out,
                           std::string& problem);

  // The folder of the target must exist. On failure the old file is left untouched.
  static bool WriteAllText(const std::string& path, std::string_view text);
  static bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);

  // Deletes a file. A missing file is no error (true); a folder is refused.
  static bool Delete(const std::string& path);
  // Renames a file, replacing an existing target (same file system).
  static bool Move(const std::string& from, const std::string& to);
  // Whether a file can be created in the folder: writes and deletes a small probe file. On
  // failure `reason` says why. Nothing is logged.
  static bool CanWriteIn(const std::string& folder, std::string& reason);
  // The same probe, telling a failure that can pass (no space left, a quota, an I/O error:
  // Failing) from a folder that cannot be written at all (read-only, not a folder, no access:
  // Unwritable). A missing folder is created first. The probe's write fails as planned by
  // FailNthForTests(FileStep::Probe, ...) or by the write fault of SetWriteFaultForTests.
  enum class FolderState { Writable, Failing, Unwritable };
  static FolderState ProbeFolder(const std::string& folder, std::string& reason);
  // True for the errno values of a write that may succeed later: ENOSPC, EDQUOT, EIO.
  static bool IsPassingWriteError(int error);
  // Joins two path parts with one '/'; an absolute second part is returned as it is.
  static std::string Combine(std::string_view a, std::string_view b);

  // Test seam: when set and the predicate returns true for the target path, a write fails
  // after part of the content reached the temporary file, as a full disk would. Pass an empty
  // function to turn it off.
  static void SetWriteFaultForTests(std::function<bool(const std::string& path)> fault);
  // Test seam: the nth step of this kind from now on (1 = the next one) fails with the errno
  // value `error` (ENOSPC, EIO, EACCES, ...). A write fails after half of the content reached
  // the temporary file; a flush fails in the background flusher; a read fails once the file
  // was opened; a probe fails its one-byte write. nth 0 clears the plan.
  static void FailNthForTests(FileStep step, int nth, int error);
  static void ClearFaultsForTests();
  // Counts one step of this kind against the plan: the errno value to fail it with, or 0.
  static int TakeFaultForTests(FileStep step);
};

}  // namespace kavo
