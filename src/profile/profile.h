#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kavo {

// The player profile as the game holds it in memory: coins, packs, auto-build pieces, unlocked
// sets, game-pass progress, the calendar's position, the day's quests and the promo flag. The
// values here are those of a run before anything is loaded; the save file is the master copy.
struct Profile {
  static constexpr int kSetCount = 100;

  std::int32_t Coins = 0;
  std::int32_t Packs = 0;
  std::int32_t AutoBuildPieces = 0;
  // Indexed by set id. A file may hold a shorter array: read flags through
  // EventSavingSystem::IsSetUnlocked and grant through SetSetUnlocked, which never index past
  // its end.
  std::vector<bool> UnlockedSetList = std::vector<bool>(kSetCount, false);
  // Negative while no profile exists.
  std::int32_t GamePassLevel = -1;
  std::int32_t GamePassExpNow = 0;
  std::int32_t GamePassExpNeeded = 100;
  std::string LastVisitDate;
  std::int32_t VisitDayIndex = 0;
  std::int32_t WeeklyRewardIndex = 0;
  std::string LastClaimedRewardDate;
  std::vector<std::string> ActiveDailyQuestIds;
  std::vector<std::string> CompletedActiveQuestIds;
  std::vector<std::string> CompletedUniqueQuestIds;
  std::string LastQuestGenerationDate;
  bool PromoClaimed = false;

  bool operator==(const Profile&) const = default;
};

}  // namespace kavo
