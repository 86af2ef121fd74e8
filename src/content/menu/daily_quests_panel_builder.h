#pragma once

#include <vector>

#include "content/menu/menu_context.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// The daily quests of the Rewards tab: a title, the countdown to the next quests and the day's
// quest rows in a scroll view. The rows are clones of one template per quest of
// assets/tables/quests.json; `uniqueObjects` are what the extra buttons of unique quests open.
// Layout from assets/scenes/menu/daily_quests_panel.json, texts from assets/texts/rewards.json.
class DailyQuestsPanelBuilder {
 public:
  static void Build(const MenuContext& ctx, const std::vector<Handle<GameObject>>& uniqueObjects);
};

}  // namespace kavo
