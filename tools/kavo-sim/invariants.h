#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "profile/saving.h"

namespace kavo::sim {

// The rules every day of a soak must hold, with what they remember across days: which calendar
// days and which quest rewards were claimed. Each check adds "invariant: what went wrong" to
// `problems`.
class Invariants {
 public:
  // No balance below 0; the counters are 32-bit by the file's own type.
  static void Ranges(const Saving& profile, std::vector<std::string>& problems);
  // One step of the game's state: a calendar claim or a quest claim made between the two.
  void Step(const Saving& before, const Saving& after, std::vector<std::string>& problems);
  // After a kill: what the profile on disk holds may lack only the action in flight.
  static void AfterKill(const Saving& lastSeen, const Saving& beforeLast, const Saving& disk,
                        std::vector<std::string>& problems);
  // Every file in the folder parses as what it is.
  static void FilesParse(const std::string& dataDir, std::vector<std::string>& problems);

  int QuestsClaimed() const { return static_cast<int>(quests_.size()); }

 private:
  std::set<std::string> calendarDates_;
  std::string latestClaim_;
  std::set<std::pair<std::string, std::string>> quests_;  // (quest day, quest id)
  std::set<std::string> uniqueQuests_;
};

}  // namespace kavo::sim
