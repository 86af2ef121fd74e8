/*
 * Turns a Reward into a change of the profile and reports whether it was taken. GiveReward
 * branches on the type: counters go to EventSavingSystem, packs go through the PacksManager found
 * in the world, and a set is either unlocked or, if already owned, paid out in coins. The
 * component itself switches the tab's panels and hands its reward list to the session.
 */
#include "profile/reward_manager.h"

#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "platform/log.h"
#include "platform/world.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/packs_manager.h"
#include "shell/audio_system.h"
#include "shell/sound_ids.h"

namespace kavo {

bool RewardManager::IsOwned(const KavoSet& set) {
  // The model's flag decides when the handle yields a model; otherwise the profile's flag for the
  // set id does.
  const BrickSetArray* model = set.set.Get();
  return model ? model->Unlocked : EventSavingSystem::IsSetUnlocked(set.id);
}

void RewardManager::UnlockSet(const std::shared_ptr<KavoSet>& set) {
  if (BrickSetArray* model = set->set.Get())
    model->Unlocked = true;
  BrickProgressManager::Unlock(set);
  MarkSetOwned(set);
}

void RewardManager::MarkSetOwned(const std::shared_ptr<KavoSet>& set) {
  if (BrickSetArray* model = set->set.Get())
    model->Unlocked = true;
  // The profile flag is set before SaveAll so that the saved profile already contains it.
  EventSavingSystem::SetSetUnlocked(set->id, true);
  EventSavingSystem::SaveAll();
  set->SaveProgress();
  Log::Info("🔓 Разблокирован набор: " + set->setName);
}

void RewardManager::GiveExperience(std::int32_t amount) {
  Log::Info("📘 Игрок получил " + std::to_string(amount) + " XP (заглушка)");
  // A reward the player is shown must also count on the game pass.
  EventSavingSystem::UpdateGamePassExperience(amount);
}

bool RewardManager::GiveReward(const std::shared_ptr<Reward>& reward, bool withSound) {
  if (!reward)
    return false;
  if (withSound)
    AudioSystem::_CallSound(Sounds::kClaim);
  switch (reward->type) {
    case RewardType::Coins:
      return EventSavingSystem::UpdateCoins(reward->amount);
    case RewardType::Experience:
      GiveExperience(reward->amount);
      return true;
    case RewardType::Set: {
      const std::shared_ptr<KavoSet>& set = reward->set;
      if (!set)
        return false;
      set->FindThisSet();
      // A duplicate returns the result of the coin update, so it counts as refused when the
      // profile does not take the coins.
      if (IsOwned(*set))
        return EventSavingSystem::UpdateCoins(set->duplicateBoxCoinReward);
      UnlockSet(set);
      return true;
    }
    case RewardType::Pack: {
      World* world = World::CurrentOrNull();
      // The packs tab may be closed at the moment: its manager still takes the packs.
      Handle<PacksManager> packs = world ? world->FindFirstComponent<PacksManager>(true) : nullptr;
      if (!packs) {
        Log::Warning("⚠️ PacksManager не найден в сцене");
        return false;
      }
      if (!packs->AddPacks(reward->amount))
        return false;
      Log::Info("🎁 Выдано паков: +" + std::to_string(reward->amount));
      return true;
    }
    case RewardType::Pieces:
      return EventSavingSystem::UpdatesAutoBuildPieces(reward->amount);
  }
  // Reached only when the type holds a number outside the enumerators, such as 9; nothing is
  // granted then.
  return false;
}

void RewardManager::ShowRewardsTabView(GameObject* view) {
  // All three panels are hidden before the chosen one is shown, so a null view leaves the tab with
  // none of them open.
  for (const Handle<GameObject>& panel : {GamePassView, CalendarView, DailyQuestsView})
    if (GameObject* p = panel.Get())
      p->SetActive(false);
  if (view)
    view->SetActive(true);
}

void RewardManager::OnFirstFrame() {
  GameSession::Current().rewardList = _rewardList;
}

}  // namespace kavo
