#include "profile/packs_manager.h"

#include "engagement/daily_quest_manager.h"
#include "platform/log.h"
#include "profile/event_saving_system.h"
#include "profile/reward_manager.h"
#include "shell/audio_system.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo {

bool PacksManager::CanOpenPack() {
  return EventSavingSystem::Packs > 0;
}

std::int32_t PacksManager::GetPackCount() {
  return EventSavingSystem::Packs;
}

bool PacksManager::AddPacks(std::int32_t count) {
  return EventSavingSystem::UpdatePacks(count);
}

void PacksManager::UpdatePacksButton() {
  if (Button* button = OpenButton.Get())
    button->interactable = EventSavingSystem::Packs > 0;
}

void PacksManager::OnFirstFrame() {
  packsSubscription_ =
      EventSavingSystem::OnPacksUpdate.Subscribe([self = Handle<PacksManager>(this)] {
        if (PacksManager* p = self.Get())
          p->UpdatePacksButton();
      });
  UpdatePacksButton();
}

void PacksManager::OnEnable() {
  InTheProcess = false;
  ShowQualityIcon(false);
}

void PacksManager::OnDestroy() {
  EventSavingSystem::OnPacksUpdate.Unsubscribe(packsSubscription_);
  packsSubscription_ = 0;
}

void PacksManager::ShowQualityIcon(bool shown) {
  if (SpriteRenderer* icon = QualityIcon.Get())
    icon->gameObject().SetActive(shown);
}

void PacksManager::ShowFaces(const std::shared_ptr<Material>& front,
                             const std::shared_ptr<Material>& back) {
  if (MeshRenderer* mesh = MysteryBoxMesh.Get())
    mesh->SetSharedMaterials({front, back});
}

void PacksManager::Trigger(const char* name) {
  if (Animator* animator = MysteryBoxAnimator.Get())
    animator->SetTrigger(name);
}

glm::vec3 PacksManager::BoxPosition() const {
  const GameObject* box = MysteryBox.Get();
  return box ? box->transform().Position() : transform().Position();
}

void PacksManager::UnpackMysteryBox() {
  // One opening at a time, whatever the pack count: a second request must neither start a
  // second routine nor end the running one early.
  if (InTheProcess)
    return;
  InTheProcess = true;
  ShowQualityIcon(false);
  StartRoutine(UnpackBox());
}

Routine PacksManager::UnpackBox() {
  if (EventSavingSystem::Packs < 1) {
    InTheProcess = false;
    co_return;
  }
  AddPacks(-1);
  ShowFaces(MysteryBoxFront, MysteryBoxBack);
  ShowQualityIcon(false);
  // One sound for the whole opening: a rattle while the box rises and spins, the reveal when
  // the reward shows.
  AudioSystem::_CallSound(Sounds::kPackOpen);
  Trigger("Up");
  co_await WaitSeconds{kRiseSeconds};
  Trigger("Spin");
  co_await WaitSeconds{kSpinSeconds};
  Trigger("Fall");
  if (!OpenPack()) {
    // Nothing came out: the player gets the pack back rather than paying for nothing.
    AddPacks(1);
  }
  ParticleManager::Play("cool1", BoxPosition(), 0.0f, true);
  ShowFaces(RewardBoxFront, RewardBoxBack);
  co_await WaitSeconds{kFallSeconds};
  Trigger("Iddle");
  co_await WaitSeconds{kIdleSeconds};
  InTheProcess = false;
}

bool PacksManager::OpenPack() {
  RewardList* list = rewardList.Get();
  std::shared_ptr<Reward> reward = list ? list->GetRandomRewardFromPack() : nullptr;
  if (!reward) {
    Log::Warning(
        "⚠️ Награда не выбрана — пустой список или шанс "
        "не "
        "сработал");
    return false;
  }
  if (reward->type == RewardType::Set || reward->amount > kBigCoinReward) {
    ParticleManager::Play("cool2", BoxPosition(), 0.0f, true);
    ShowQualityIcon(true);
    if (reward->set) {
      const auto q = static_cast<std::size_t>(reward->set->quality);
      SpriteRenderer* icon = QualityIcon.Get();
      if (icon && q < QualityIcons.size())
        icon->SetSprite(QualityIcons[q]);
      else if (icon)
        Log::Warning("⚠️ Нет значка качества " + std::to_string(q));
    }
  }
  RewardManager::GiveReward(reward);
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->UpdatePacks();
  OnPackOpened.Raise(reward);
  Log::Info("🎁 Пак открыт. Выдана награда: " + RewardTypeName(reward->type));
  RewardBoxFront = reward->RewardBoxFront;
  RewardBoxBack = reward->RewardBoxBack;
  return true;
}

}  // namespace kavo
