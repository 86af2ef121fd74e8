#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "profile/reward.h"
#include "profile/reward_list.h"

namespace kavo {

// The rewards tab of the menu (game pass, calendar, daily quests) and the one general grant
// through which everything the game hands out reaches the profile.
class RewardManager : public ComponentT<RewardManager> {
 public:
  static constexpr const char* CalendarDayKey = "CalendarDay";

  // Copied before the first frame to the session's `rewardList`.
  Handle<RewardList> _rewardList;
  Handle<GameObject> CalendarView;
  Handle<GameObject> GamePassView;
  Handle<GameObject> DailyQuestsView;

  // Grants one reward (the claim sound first, for every kind, unless the caller plays its own).
  // A null reward is ignored. True when the reward reached the profile; false when it was
  // refused (a counter at its limit, no set, no packs manager), so that a caller can keep what
  // was to pay for it.
  static bool GiveReward(const std::shared_ptr<Reward>& reward, bool withSound = true);
  // Shows one of the tab's three panels and hides the other two.
  void ShowRewardsTabView(GameObject* view);

  void OnFirstFrame() override;

  // Unlocks a set the player does not own yet: model flag, progress file, profile flag, saves.
  static void UnlockSet(const std::shared_ptr<KavoSet>& set);
  // The model flag, the profile flag and both saves, then the unlock line.
  static void MarkSetOwned(const std::shared_ptr<KavoSet>& set);
  // True when the set's model template says it is unlocked.
  static bool IsOwned(const KavoSet& set);
  // Experience rewards feed the game pass, and still write their line.
  static void GiveExperience(std::int32_t amount);
};

}  // namespace kavo
