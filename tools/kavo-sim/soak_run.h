#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/date_time.h"

namespace kavo::sim {

struct SoakOptions {
  int days = 14;
  std::optional<std::string> dataDir;  // a new profile in a folder of its own by default
  double minutes = 10.0;
  std::uint32_t seed = 1;
  bool clockJumps = false;
  double killRate = 0.0;
  std::optional<std::string> reportDir;
  // --clock: when the first day opens (local time), and its offset when one was given (else
  // the time zone's rules apply); later days follow from its date.
  std::optional<DateTime> clock;
  std::optional<int> clockOffsetMinutes;
};

// Plays the days, each in a child process, checks the invariants after each and prints its
// day line. 0 when every day held, 1 otherwise (the day and invariant on standard error), 2
// when the run could not be made.
int RunSoak(const SoakOptions& options);

}  // namespace kavo::sim
