#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engagement/weekly_reward_slot.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/ui/styled_text.h"
#include "profile/reward_list.h"

namespace kavo {

class WeeklyReward;

// The reward calendar of the rewards tab: seven day cells over the current week of the reward
// table. Counts the visit before its first frame, draws the cells, and claims the day.
class WeeklyRewardManager : public ComponentT<WeeklyRewardManager> {
 public:
  Handle<RewardList> _rewardList;
  // Copied before the first frame to the session's `engagement.rewardList`, which the claim
  // reads.
  // The day cells in day order; cell i shows day index i.
  std::vector<Handle<WeeklyRewardSlot>> rewardSlots;
  // Says why no day can be claimed while the last claim is dated after today (the clock was set
  // back after a claim): "Come back on DATE", DATE the day after that claim. Hidden otherwise;
  // may be missing.
  Handle<StyledText> comeBackText;
  // Per interface language, with {d}, {month} and {y} for the day, the month's name and the
  // year.
  std::array<std::string, 6> comeBackFormat{};
  // The months' names per interface language, January first.
  std::array<std::array<std::string, 12>, 6> monthNames{};

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  void OnFirstFrame() override;

  // Counts today's visit (a new day moves the calendar on) and redraws the cells; the first
  // frame does it, and so does a new day while the calendar is open.
  void CountVisit();
  // Draws every cell from the current week and the profile's day index.
  void InitWeeklyRewardSlots();
  // A cell's claim button: only the cell of the current day index claims.
  void OnRewardSlotClicked(std::int32_t index);
  // Grants today's calendar reward once per day and moves the calendar on.
  static void ClaimDailyReward();

 private:
  // The week the profile points at, or null (logged) when the table has no weeks. A stored
  // index outside the table goes back to the first week, and is stored so.
  static const WeeklyReward* CurrentWeek();
  // Shows or hides comeBackText for the profile's last claim.
  void ShowComeBack();

  SubscriptionId languageSubscription_ = 0;
};

}  // namespace kavo
