#pragma once

#include <memory>
#include <vector>

#include "profile/reward.h"

namespace kavo {

// One week of the reward calendar: the reward of each day, index 0 for the first day. Authored
// with the content (assets/tables/calendar.json) and shared by the reward table.
class WeeklyReward {
 public:
  std::vector<std::shared_ptr<Reward>> dailyRewards;

  WeeklyReward() { dailyRewards.reserve(7); }
};

}  // namespace kavo
