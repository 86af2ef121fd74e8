#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "profile/reward.h"

namespace kavo {

class WeeklyReward;

// The reward tables of the menu: pack rewards by quality with their chance bands (percent),
// the weeks of the reward calendar and the two game-pass tracks.
class RewardList : public ComponentT<RewardList> {
 public:
  std::vector<std::shared_ptr<Reward>> commonRewards;
  std::vector<std::shared_ptr<Reward>> rareRewards;
  std::vector<std::shared_ptr<Reward>> epicRewards;
  std::vector<std::shared_ptr<Reward>> legendaryRewards;
  float chanceCommon = 60.0f;
  float chanceRare = 25.0f;
  float chanceEpic = 10.0f;
  float chanceLegendary = 5.0f;
  std::vector<std::shared_ptr<WeeklyReward>> weeklyRewards;
  std::vector<std::shared_ptr<Reward>> gamePassFreeRewards;
  std::vector<std::shared_ptr<Reward>> gamePassProRewards;

  // Draws one pack reward by quality chance; null (with a warning) when nothing is drawn.
  std::shared_ptr<Reward> GetRandomRewardFromPack() const;
  // The same draw for a given roll between 0 and 100.
  std::shared_ptr<Reward> RewardForRoll(float r) const;
};

}  // namespace kavo
