/*
 * Keeps one quest row in step with the stored counter and the profile's claim lists. Setup draws
 * the row and wires its buttons each time it is enabled, UpdateProgress redraws the changing
 * parts, and ClaimReward pays out; all three call ReadState before judging the state. A claim is
 * recorded in CompletedActiveQuestIds, and for a unique quest also in CompletedUniqueQuestIds, so
 * the claim button is open only when the target is reached and neither list holds the id.
 */
#include "engagement/quest_slot.h"

#include <algorithm>

#include "engagement/daily_quest_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/ui/ui_appear.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/reward_manager.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {
namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

void QuestSlot::ReadState() {
  currentValue = PreferenceStore::GetInt(id, 0);
  completed = currentValue >= targetValue;
  // ClaimReward adds only unique quests to this list, so callers check CompletedActiveQuestIds
  // separately for ordinary ones.
  rewarded = Contains(GameSession::Current().profile().CompletedUniqueQuestIds, id);
}

void QuestSlot::ShowProgress() {
  // The shown count is capped at the target: a counter of 7 against a target of 5 reads "5 / 5".
  if (StyledText* text = progressText.Get())
    text->text =
        std::to_string(std::min(currentValue, targetValue)) + " / " + std::to_string(targetValue);
}

void QuestSlot::ShowDone() {
  if (StyledText* text = progressText.Get())
    text->text = LanguageManager::Pick(doneText);
}

void QuestSlot::SetBackground(const glm::vec4& color) {
  if (Image* image = background.Get())
    image->color = color;
}

void QuestSlot::SetClaimInteractable(bool value) {
  if (Button* button = claimButton.Get())
    button->interactable = value;
}

void QuestSlot::Setup() {
  const int language = std::clamp(GameSession::Current().options.Language, 0,
                                  static_cast<int>(titleVariations.size()) - 1);
  title = titleVariations[static_cast<std::size_t>(language)];
  ReadState();
  if (StyledText* text = titleText.Get())
    text->text = title;
  ShowProgress();
  if (Image* icon = rewardIcon.Get())
    icon->sprite = reward ? reward->icon : nullptr;
  if (StyledText* text = rewardCountText.Get())
    text->text = reward ? std::to_string(reward->amount) : "";
  if (Button* button = claimButton.Get()) {
    // Setup runs on each enable, so without clearing first, one press would call ClaimReward once
    // for each time the row was shown.
    button->RemoveAllListeners();
    button->AddListener([this] { ClaimReward(); });
  }
  SetClaimInteractable(completed && !rewarded);
  if (Contains(GameSession::Current().profile().CompletedActiveQuestIds, id)) {
    SetClaimInteractable(false);
    if (Button* extra = uniqueButton.Get())
      extra->interactable = false;
    ShowDone();
    // A claimed row stops here, so its extra button is not wired by this pass.
    return;
  }
  if (Button* extra = uniqueButton.Get(); extra && uniqueTag) {
    extra->RemoveAllListeners();
    extra->AddListener([this] { OpenUniqueObject(); });
  }
}

void QuestSlot::UpdateProgress() {
  ReadState();
  if (completed)
    SetBackground(readyColor);
  ShowProgress();
  SetClaimInteractable(completed && !rewarded);
  // Checked after the ready colour is set, so that a claimed row ends in the claimed colour
  // although its counter still meets the target.
  if (Contains(GameSession::Current().profile().CompletedActiveQuestIds, id)) {
    SetClaimInteractable(false);
    SetBackground(claimedColor);
    ShowDone();
  }
}

void QuestSlot::ClaimReward() {
  // The state as the player sees it now, not as of the last refresh: a claim is never granted
  // twice, nor for a quest that is not complete.
  ReadState();
  if (!completed || rewarded ||
      Contains(GameSession::Current().profile().CompletedActiveQuestIds, id))
    return;
  // The claim and its reward are one edit: one save writes both, so that a game killed at any
  // moment has paid and recorded the claim, or neither.
  GameSession::Current().Edit([&](Profile& p) {
    p.CompletedActiveQuestIds.push_back(id);
    if (isUnique && !Contains(p.CompletedUniqueQuestIds, id))
      p.CompletedUniqueQuestIds.push_back(id);
    RewardManager::GiveReward(reward);
  });
  SetBackground(claimedColor);
  rewarded = true;
  SetClaimInteractable(false);
  ShowDone();
  UiAppear::PopOn(gameObject());
}

void QuestSlot::OpenUniqueObject() {
  DailyQuestManager* manager = DailyQuestManager::Instance();
  if (!manager)
    return;
  const auto& objects = manager->uniqueObjects;
  // The negative test comes before the cast, which would turn -1 into a huge unsigned index.
  if (uniqueObjIndex < 0 || static_cast<std::size_t>(uniqueObjIndex) >= objects.size()) {
    Log::Warning("⚠️ Квест " + id + ": нет объекта " + std::to_string(uniqueObjIndex));
    return;
  }
  if (GameObject* object = objects[static_cast<std::size_t>(uniqueObjIndex)].Get())
    object->SetActive(true);
}

}  // namespace kavo
