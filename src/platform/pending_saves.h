#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kavo {

// Saves that could not be written yet, by file. While a store's file is pending, what the game
// holds in memory is the truth: the store does not reload the older file over it, the save is
// tried again at the next change and once a second (RetryDue, run by the engine every frame),
// and the game shows that progress could not be saved. Main thread only.
//
// When the data folder cannot be written at all the game runs in memory only: stores skip
// their writes (reported once at start, not at every change) and nothing is retried.
class PendingSaves {
 public:
  static constexpr double kRetrySeconds = 1.0;

  // The outcome of one save of `path`. A failed one keeps `retry` (replacing an earlier one),
  // which saves the store's current state again and reports its own outcome.
  static void Report(const std::string& path, bool written, std::function<bool()> retry);
  static bool IsPending(const std::string& path);
  static bool Any();
  static std::vector<std::string> Paths();

  // Runs the retries once kRetrySeconds of real time have passed since the last round.
  static void RetryDue(double realTime);
  // Runs every retry now. True when nothing is pending afterwards.
  static bool RetryAll();

  // No writes are tried while set; `reason` says why (shown in the log once by the caller).
  static void SetMemoryOnly(bool memoryOnly, std::string reason = {});
  static bool MemoryOnly();
  static const std::string& MemoryOnlyReason();

  static void ResetForTests();

 private:
  static void RunRetries();
};

}  // namespace kavo
