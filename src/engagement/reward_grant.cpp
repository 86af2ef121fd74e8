#include "engagement/reward_grant.h"

#include "platform/log.h"
#include "profile/event_saving_system.h"
#include "shell/audio_system.h"

namespace kavo {

// The general grant of the economy takes over here as soon as it is part of the game; until
// then the kinds the profile holds are granted directly.
void GrantReward(const std::shared_ptr<Reward>& reward) {
  if (!reward)
    return;
  AudioSystem::_CallSound(4);
  switch (reward->type) {
    case RewardType::Coins:
      EventSavingSystem::UpdateCoins(reward->amount);
      break;
    case RewardType::Pack:
      EventSavingSystem::UpdatePacks(reward->amount);
      break;
    case RewardType::Pieces:
      EventSavingSystem::UpdatesAutoBuildPieces(reward->amount);
      break;
    case RewardType::Experience:
      EventSavingSystem::UpdateGamePassExperience(reward->amount);
      break;
    case RewardType::Set:
      Log::Warning("⚠️ Награда-набор пока не выдаётся: " +
                   RewardTypeName(reward->type));
      break;
  }
}

}  // namespace kavo
