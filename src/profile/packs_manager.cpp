/*
 * Opens reward packs: draws a reward, commits it to the profile, then plays the box animation that
 * reveals it. UnpackMysteryBox admits one opening at a time and starts UnpackBox, which calls
 * SpendAndGrant before the first wait and Celebrate as the box falls. Grant leaves the reward's
 * box faces in shared fields for the routine to put on later. The open button follows the pack
 * count through the session's event.
 */
#include "profile/packs_manager.h"

#include <algorithm>
#include <utility>

#include "engagement/daily_quest_manager.h"
#include "platform/log.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/reward_manager.h"
#include "shell/audio_system.h"
#include "shell/particle_manager.h"
#include "shell/sound_ids.h"

namespace kavo {

bool PacksManager::CanOpenPack() {
  return GameSession::Current().profile().Packs > 0;
}

std::int32_t PacksManager::GetPackCount() {
  return GameSession::Current().profile().Packs;
}

// A negative count spends; false means UpdatePacks refused and the count is unchanged.
bool PacksManager::AddPacks(std::int32_t count) {
  return EventSavingSystem::UpdatePacks(count);
}

void PacksManager::UpdatePacksButton() {
  // The button depends on the count alone; taps during an opening are turned away by InTheProcess.
  if (Button* button = OpenButton.Get())
    button->interactable = GameSession::Current().profile().Packs > 0;
}

void PacksManager::OnFirstFrame() {
  // The subscription lasts until OnDestroy rather than until the component is disabled, so the
  // button stays current in between. The handle makes a late event harmless once the manager is
  // gone.
  packsSubscription_ =
      GameSession::Current().OnPacksUpdate.Subscribe([self = Handle<PacksManager>(this)] {
        if (PacksManager* p = self.Get())
          p->UpdatePacksButton();
      });
  UpdatePacksButton();
}

void PacksManager::OnEnable() {
  // An opening cut off part-way never reaches the line that clears this flag, and UnpackMysteryBox
  // would then refuse every later request.
  InTheProcess = false;
  ShowQualityIcon(false);
  ShowReveal({});
  ShowRibbon(-1);
}

int PacksManager::QualityOf(const Reward& reward) const {
  // A set carries its own quality, accepted from 0 to 3.
  if (reward.type == RewardType::Set && reward.set) {
    const int quality = static_cast<int>(reward.set->quality);
    return quality >= 0 && quality <= 3 ? quality : -1;
  }
  // Other rewards take the quality of the list that holds them, so one in epicRewards gives 2. The
  // match is by address: a copy of a listed reward gives -1.
  if (const RewardList* list = rewardList.Get()) {
    const std::vector<std::shared_ptr<Reward>>* lists[] = {
        &list->commonRewards, &list->rareRewards, &list->epicRewards, &list->legendaryRewards};
    for (int quality = 0; quality < 4; ++quality)
      for (const auto& entry : *lists[quality])
        if (entry.get() == &reward)
          return quality;
  }
  return -1;
}

void PacksManager::ShowRibbon(int quality) {
  // The closed material is the fallback for -1, for a quality past the end of the list and for an
  // empty entry. If it is null too, the ribbon keeps what it has.
  std::shared_ptr<Material> material = RibbonClosed;
  if (quality >= 0 && static_cast<std::size_t>(quality) < RibbonQualities.size() &&
      RibbonQualities[static_cast<std::size_t>(quality)])
    material = RibbonQualities[static_cast<std::size_t>(quality)];
  if (!material)
    return;
  for (const auto& part : RibbonMeshes)
    if (MeshRenderer* renderer = part.Get())
      renderer->SetSharedMaterial(material);
}

void PacksManager::ShowReveal(const Texts& texts) {
  if (LangText* label = RevealLabel.Get()) {
    // No texts become one blank text, which clears the label and leaves it at least one variant.
    label->VariantsOfWords = texts.empty() ? Texts{""} : texts;
    label->Refresh();
  }
}

PacksManager::Texts PacksManager::RevealTexts(const Reward& reward, bool ownedBefore) const {
  // Fills each language's format with the name of the same index, or the last name when there are
  // fewer: a single amount "50" serves all languages. The search resumes after the inserted text,
  // so a name that itself contains the key cannot loop forever.
  auto fill = [](const Texts& format, const std::vector<std::string>& first,
                 const std::string& second) {
    Texts out = format;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const std::string& name =
          first.empty() ? std::string() : first[std::min(i, first.size() - 1)];
      for (auto [key, value] : {std::pair<std::string, std::string>{"{0}", name},
                                std::pair<std::string, std::string>{"{1}", second}})
        for (std::size_t at = out[i].find(key); at != std::string::npos;
             at = out[i].find(key, at + value.size()))
          out[i].replace(at, key.size(), value);
    }
    return out;
  };
  const std::string amount = std::to_string(reward.amount);
  switch (reward.type) {
    case RewardType::Set: {
      if (!reward.set)
        return {};
      std::vector<std::string> names;
      for (int language = 0; language < 6; ++language)
        names.push_back(reward.set->DisplayName(language));
      // An owned set also shows its duplicate coins in {1}; for a new set {1} becomes blank.
      return ownedBefore
                 ? fill(ownedSetFormat, names, std::to_string(reward.set->duplicateBoxCoinReward))
                 : fill(newSetFormat, names, "");
    }
    case RewardType::Coins:
      return fill(coinsFormat, {amount}, "");
    case RewardType::Experience:
      return fill(experienceFormat, {amount}, "");
    case RewardType::Pack:
      return fill(packsFormat, {amount}, "");
    case RewardType::Pieces:
      return fill(piecesFormat, {amount}, "");
  }
  return {};
}

void PacksManager::OnDestroy() {
  GameSession::Current().OnPacksUpdate.Unsubscribe(packsSubscription_);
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
  // Set before the routine starts, so a second request in the same frame is already refused.
  InTheProcess = true;
  ShowQualityIcon(false);
  StartRoutine(UnpackBox());
}

Routine PacksManager::UnpackBox() {
  // The button may lag behind the profile, so the count is checked again. This early exit must
  // clear the flag as the normal end does.
  if (GameSession::Current().profile().Packs < 1) {
    InTheProcess = false;
    co_return;
  }
  // The pack is spent and its reward granted in this one step, before the box moves: an opening
  // cut off at any moment (the tab switched, the game quit or killed) has either not begun or
  // paid. The animation only shows what came out.
  ShowReveal({});
  // Null when nothing was drawn or the grant was refused; the box still goes through its whole
  // animation, but without a celebration.
  const std::shared_ptr<Reward> reward = SpendAndGrant();
  ShowFaces(MysteryBoxFront, MysteryBoxBack);
  ShowRibbon(-1);
  ShowQualityIcon(false);
  // One sound for the whole opening: a rattle while the box rises and spins, the reveal when
  // the reward shows.
  AudioSystem::_CallSound(Sounds::kPackOpen);
  Trigger("Up");
  co_await WaitSeconds{kRiseSeconds};
  Trigger("Spin");
  co_await WaitSeconds{kSpinSeconds};
  Trigger("Fall");
  if (reward)
    Celebrate(*reward);
  ParticleManager::Play("cool1", BoxPosition(), 0.0f, true);
  // Grant stored these faces before the animation began; they are held back until the fall so that
  // the box does not give the reward away.
  ShowFaces(RewardBoxFront, RewardBoxBack);
  co_await WaitSeconds{kFallSeconds};
  Trigger("Iddle");
  co_await WaitSeconds{kIdleSeconds};
  InTheProcess = false;
}

std::shared_ptr<Reward> PacksManager::Draw() const {
  RewardList* list = rewardList.Get();
  // A missing list and a draw that yields nothing both end as null, which callers treat as no
  // opening.
  std::shared_ptr<Reward> reward = list ? list->GetRandomRewardFromPack() : nullptr;
  if (!reward)
    Log::Warning(
        "⚠️ Награда не выбрана — пустой список или шанс "
        "не "
        "сработал");
  return reward;
}

std::shared_ptr<Reward> PacksManager::SpendAndGrant() {
  std::shared_ptr<Reward> reward = Draw();
  if (!reward) {
    // Nothing came out: the pack stays unopened rather than being paid for nothing.
    return nullptr;
  }
  // A set the player already has pays its duplicate coins: the reveal says so.
  drawnSetOwned_ = reward->type == RewardType::Set && reward->set &&
                   EventSavingSystem::IsSetUnlocked(reward->set->id);
  // The spent pack and what it granted are one edit, saved together. A grant the profile
  // refuses (a counter at its limit) leaves the pack unopened.
  bool granted = false;
  // Grant runs inside this edit, so edits made by the reward join it and share its save. If Grant
  // throws, the session restores the spent pack as well.
  GameSession::Current().Edit([&](Profile& p) {
    // The pack goes first, so the reward is applied to the reduced count. With 3 packs the count
    // drops to 2, and a refusal puts it back to 3.
    --p.Packs;
    granted = Grant(reward);
    if (!granted)
      ++p.Packs;
  });
  if (!granted)
    return nullptr;
  Log::Info("Packs Update:" + std::to_string(GameSession::Current().profile().Packs));
  return reward;
}

void PacksManager::Celebrate(const Reward& reward) {
  AudioSystem::_CallSound(Sounds::kClaim);
  // Uses the ownership noted before the grant, because by now the grant may have unlocked the set
  // itself.
  ShowReveal(RevealTexts(reward, drawnSetOwned_));
  ShowRibbon(QualityOf(reward));
  // Any set counts as big. For other types the amount must exceed the limit, so one exactly equal
  // to it gets no extra effect.
  if (reward.type == RewardType::Set || reward.amount > kBigCoinReward) {
    ParticleManager::Play("cool2", BoxPosition(), 0.0f, true);
    ShowQualityIcon(true);
    if (reward.set) {
      const auto q = static_cast<std::size_t>(reward.set->quality);
      SpriteRenderer* icon = QualityIcon.Get();
      // The bound check also catches a negative quality, which turns into a huge index when cast
      // to an unsigned type.
      if (icon && q < QualityIcons.size())
        icon->SetSprite(QualityIcons[q]);
      else if (icon)
        Log::Warning("⚠️ Нет значка качества " + std::to_string(q));
    }
  }
}

bool PacksManager::Grant(const std::shared_ptr<Reward>& reward) {
  // Its sound comes with the reveal (Celebrate), not with the grant.
  if (!RewardManager::GiveReward(reward, false))
    return false;
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->UpdatePacks();
  // During SpendAndGrant this is raised with the edit still open, before its save, so an edit made
  // by a handler joins the opening.
  GameSession::Current().OnPackOpened.Raise(reward);
  Log::Info("🎁 Пак открыт. Выдана награда: " + RewardTypeName(reward->type));
  RewardBoxFront = reward->RewardBoxFront;
  RewardBoxBack = reward->RewardBoxBack;
  return true;
}

bool PacksManager::OpenPack() {
  // False covers both cases: nothing drawn, and a drawn reward that Grant refuses.
  std::shared_ptr<Reward> reward = Draw();
  if (!reward)
    return false;
  Celebrate(*reward);
  return Grant(reward);
}

}  // namespace kavo
