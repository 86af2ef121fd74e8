#pragma once

#include <memory>

#include "profile/reward.h"

namespace kavo {

// Where the quests and the calendar hand their rewards to the economy's general grant.
void GrantReward(const std::shared_ptr<Reward>& reward);

}  // namespace kavo
