#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/saving.h"

namespace kavo::sim {

// The profile as the game holds it in memory right now.
Saving ProfileInMemory();
// One line of JSON, exactly as `kavo-save dump` prints a save file.
std::string DumpLine(const Saving& profile);
// Reads a save file the way `kavo-save dump` does; false with the reason.
bool ReadProfile(const std::string& path, Saving& out, std::string& error);
// Reads a line made by DumpLine back.
bool ParseDumpLine(const std::string& line, Saving& out, std::string& error);

// What the soak counts of a profile, in 64 bits so that a sum cannot wrap.
struct Counters {
  long long coins = 0, packs = 0, pieces = 0;
  bool operator==(const Counters&) const = default;
};
Counters CountersOf(const Saving& profile);
int UnlockedCount(const Saving& profile);

// The soak's own account of what the game granted and spent: it starts from the profile on
// disk and adds every change it saw the game make, in 64-bit sums.
class Ledger {
 public:
  void Start(const Saving& profile);
  // The game's state changed from the last one seen to this one.
  void See(const Saving& profile);
  const Counters& Expected() const { return expected_; }
  const std::optional<Saving>& Last() const { return last_; }
  // Sums that left the 32-bit range or went below 0, as "coins=-5".
  std::vector<std::string> OutOfRange() const;

 private:
  Counters expected_;
  std::optional<Saving> last_;
};

}  // namespace kavo::sim
