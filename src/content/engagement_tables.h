#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/reward.h"

namespace kavo {

class WeeklyReward;

// One daily quest as the quest table describes it, with its title in the six languages.
struct QuestDefinition {
  // "setQuests", "levelQuests", "pieceQuests", "packsQuests" or "specialQuests".
  std::string pool;
  std::string id;
  std::array<std::string, 6> titles{};
  std::int32_t target = 1;
  bool unique = false;
  std::optional<std::string> uniqueTag;
  std::int32_t uniqueObject = 0;
  std::shared_ptr<Reward> reward;
};

// Reads the daily-quest pools (tables/quests.json, titles in texts/quests.json) and the weeks
// of the reward calendar (tables/calendar.json). What is malformed is logged naming the file
// and left out; the rest still loads.
class EngagementTables {
 public:
  static constexpr std::array<const char*, 5> kPools = {"setQuests", "levelQuests", "pieceQuests",
                                                        "packsQuests", "specialQuests"};

  static std::vector<QuestDefinition> Quests();
  static std::vector<std::shared_ptr<WeeklyReward>> CalendarWeeks();

  // A reward as every table writes it, with the picture of its kind. Null (logged) when the
  // shape is wrong.
  static std::shared_ptr<Reward> ReadReward(const nlohmann::json& j, const std::string& file,
                                            const std::string& path);
  // The picture of a reward kind in lists: a round token in the kind's colour.
  static std::shared_ptr<Sprite> RewardIcon(RewardType type);
};

}  // namespace kavo
