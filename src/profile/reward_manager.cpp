#include "profile/reward_manager.h"

#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "platform/log.h"
#include "platform/world.h"
#include "profile/event_saving_system.h"
#include "profile/packs_manager.h"
#include "shell/audio_system.h"
#include "shell/sound_ids.h"

namespace kavo {

bool RewardManager::IsOwned(const KavoSet& set) {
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

void RewardManager::GiveReward(const std::shared_ptr<Reward>& reward) {
  if (!reward)
    return;
  AudioSystem::_CallSound(Sounds::kClaim);
  switch (reward->type) {
    case RewardType::Coins:
      EventSavingSystem::UpdateCoins(reward->amount);
      break;
    case RewardType::Experience:
      GiveExperience(reward->amount);
      break;
    case RewardType::Set: {
      const std::shared_ptr<KavoSet>& set = reward->set;
      if (!set)
        return;
      set->FindThisSet();
      if (IsOwned(*set)) {
        EventSavingSystem::UpdateCoins(set->duplicateBoxCoinReward);
        return;
      }
      UnlockSet(set);
      break;
    }
    case RewardType::Pack: {
      World* world = World::CurrentOrNull();
      // The packs tab may be closed at the moment: its manager still takes the packs.
      Handle<PacksManager> packs = world ? world->FindFirstComponent<PacksManager>(true) : nullptr;
      if (!packs) {
        Log::Warning("⚠️ PacksManager не найден в сцене");
        return;
      }
      packs->AddPacks(reward->amount);
      Log::Info("🎁 Выдано паков: +" + std::to_string(reward->amount));
      break;
    }
    case RewardType::Pieces:
      EventSavingSystem::UpdatesAutoBuildPieces(reward->amount);
      break;
  }
}

void RewardManager::ShowRewardsTabView(GameObject* view) {
  for (const Handle<GameObject>& panel : {GamePassView, CalendarView, DailyQuestsView})
    if (GameObject* p = panel.Get())
      p->SetActive(false);
  if (view)
    view->SetActive(true);
}

void RewardManager::OnFirstFrame() {
  rewardList = _rewardList;
}

}  // namespace kavo
