#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The Rewards tab: three buttons that switch between the reward calendar, the game pass and
// the daily quests, the three panels, and the weekly reminders. Layout from
// assets/scenes/menu/rewards_tab.json, texts from assets/texts/rewards.json.
class RewardsTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
