/*
 * Fills the results card from the selected set in GameSession and carries out the step its button
 * offers. Opening the card starts the reward count and calls Refresh, which writes the lines and
 * settles step_; OnFrame then rewrites only the reward line until the count ends. TakeNextStep
 * acts on the stored step_, so the button does what its caption said when last refreshed. The
 * texts go through Show, which hands a LangText its language variants and refreshes it.
 */
#include "building/completion_panel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "shell/lang_text.h"
#include "shell/main_menu_manager.h"

namespace kavo {
namespace {

// `what` must not be empty, or the search would never run out. It resumes behind the inserted
// text, so a value that contains the token is not replaced again.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

bool Finished(const std::shared_ptr<KavoSet>& set) {
  // A set never opened has no progress file: nothing of it is built yet.
  if (!BrickProgressManager::LoadLite(set))
    return false;
  // A set whose total is 0 never counts as finished.
  return set->totalPieces > 0 && set->currentPieces >= set->totalPieces;
}

}  // namespace

CompletionPanel::Variants CompletionPanel::Fill(const Variants& format, const std::string& first,
                                                const std::string& second) {
  // With "120" and "45", "+{0} / +{1}" becomes "+120 / +45".
  Variants out = format;
  for (std::string& text : out) {
    ReplaceAll(text, "{0}", first);
    ReplaceAll(text, "{1}", second);
  }
  return out;
}

void CompletionPanel::Show(const Handle<LangText>& label, const Variants& texts) {
  if (LangText* lang = label.Get()) {
    lang->VariantsOfWords = texts;
    lang->Refresh();
  }
}

std::shared_ptr<KavoSet> CompletionPanel::NextSet(const std::vector<std::shared_ptr<KavoSet>>& sets,
                                                  const KavoSet* current) {
  const std::size_t n = sets.size();
  if (n == 0)
    return nullptr;
  std::size_t from = 0;  // a set outside the list starts the search at the first one
  for (std::size_t i = 0; i < n; ++i)
    if (current && sets[i] && sets[i].get() == current) {
      from = i + 1;
      break;
    }
  // With five sets and the current one at index 3, from is 4 and the search visits 4, 0, 1, 2 and
  // then 3, which is skipped as the current set.
  for (std::size_t k = 0; k < n; ++k) {
    const std::shared_ptr<KavoSet>& candidate = sets[(from + k) % n];
    if (!candidate || candidate.get() == current || !candidate->modelPrefab)
      continue;
    // The unlocked flag is tested first, so no progress file is loaded here for a locked set.
    if (EventSavingSystem::IsSetUnlocked(candidate->id) && !Finished(candidate))
      return candidate;
  }
  return nullptr;
}

CompletionPanel::NextStep CompletionPanel::ChooseNextStep(bool hasUnbuiltUnlockedSet,
                                                          std::int32_t packs) {
  if (hasUnbuiltUnlockedSet)
    return NextStep::NextSet;
  return packs > 0 ? NextStep::OpenPack : NextStep::Shop;
}

void CompletionPanel::OnEnable() {
  shownFor_ = 0.0f;
  // Set before Refresh, which reads it to start the reward at nothing or at the full amount. A
  // duration of 0 or less skips the count, and with it the division in OnFrame.
  counting_ = countUpSeconds > 0.0f;
  Refresh();
}

void CompletionPanel::OnFrame() {
  if (!counting_)
    return;
  shownFor_ += Time::UnscaledDeltaTime();
  const float share = std::clamp(shownFor_ / countUpSeconds, 0.0f, 1.0f);
  ShowReward(share);
  // Cleared only after share 1 has been shown, so the line ends on the exact amounts.
  counting_ = share < 1.0f;
}

void CompletionPanel::ShowReward(float share) {
  const std::shared_ptr<KavoSet>& set = GameSession::Current().build.selectedSet;
  if (!set)
    return;
  // Eased out: quick at first, settling on the amounts paid.
  const float eased = 1.0f - (1.0f - share) * (1.0f - share);
  // Halfway through the count eased is 0.75, so a reward of 200 reads 150.
  const auto part = [eased](std::int32_t amount) {
    return std::to_string(static_cast<long long>(std::lround(static_cast<double>(amount) * eased)));
  };
  Show(rewardLabel, Fill(rewardFormat, part(set->rewardPoints), part(set->lvlExperience)));
}

void CompletionPanel::Refresh() {
  const std::shared_ptr<KavoSet>& set = GameSession::Current().build.selectedSet;
  // With no selected set the texts and step_ stay as they were.
  if (!set) {
    if (GameObject* next = nextSetButton.Get())
      next->SetActive(false);
    return;
  }
  Variants names(6);
  for (int language = 0; language < 6; ++language)
    names[static_cast<std::size_t>(language)] = set->DisplayName(language);
  Show(setNameLabel, names);
  ShowReward(counting_ ? 0.0f : 1.0f);
  const std::int32_t time = std::max<std::int32_t>(0, set->currentTime);
  Show(timeLabel, Fill(timeFormat, BrickConstructorManager::FormatTime(time)));
  // The best time is recorded as the last brick goes in, so it is there by now; an old progress
  // file without one shows this build's time.
  const std::int32_t best = set->bestTime > 0 ? set->bestTime : time;
  Show(bestTimeLabel, Fill(bestTimeFormat, BrickConstructorManager::FormatTime(best)));
  step_ =
      ChooseNextStep(NextSet(sets, set.get()) != nullptr, GameSession::Current().profile().Packs);
  Show(nextStepLabel, step_ == NextStep::NextSet    ? nextSetText
                      : step_ == NextStep::OpenPack ? openPackText
                                                    : shopText);
  // There is always a next step: Menu stands beside it.
  if (GameObject* next = nextSetButton.Get())
    next->SetActive(true);
  if (GameObject* menu = menuButton.Get())
    if (RectTransform* rt = menu->GetComponent<RectTransform>().Get())
      rt->SetAnchoredPosition({menuBesideNextX, rt->AnchoredPosition().y});
}

void CompletionPanel::TakeNextStep() {
  switch (step_) {
    case NextStep::NextSet:
      OpenNextSet();
      return;
    case NextStep::OpenPack:
      GameSession::Current().shell.TabOnNextLoad = "Packs";
      break;
    case NextStep::Shop:
      GameSession::Current().shell.TabOnNextLoad = "Shop";
      break;
  }
  SceneManager::LoadScene(0);
}

void CompletionPanel::OpenNextSet() {
  // Searched afresh at the press, as Refresh keeps only the step and not the set.
  const std::shared_ptr<KavoSet> next =
      NextSet(sets, GameSession::Current().build.selectedSet.get());
  if (!next) {
    Log::Warning("[Build] there is no next set to open");
    return;
  }
  GameSession::Current().build.SelectedSet = next;
  SceneManager::LoadScene(1);
}

}  // namespace kavo
