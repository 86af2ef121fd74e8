#pragma once

#include "content/menu/menu_context.h"
#include "platform/object.h"
#include "profile/reward_list.h"

namespace kavo {

// The reward calendar of the Rewards tab: a title, the countdown to the next day and seven day
// cells (four above, three below) over the calendar weeks of `rewards`. Layout from
// assets/scenes/menu/calendar_panel.json, texts from assets/texts/rewards.json.
class CalendarPanelBuilder {
 public:
  static void Build(const MenuContext& ctx, const Handle<RewardList>& rewards);
};

}  // namespace kavo
