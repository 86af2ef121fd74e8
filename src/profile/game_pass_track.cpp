/*
 * Turns a rise in game-pass level into rewards. PayReached walks the steps, hands each one in
 * range to Pay, which routes it by reward type to the profile's counters or to RewardManager, and
 * then shows one toast built by ToastText. NextAfter answers from the same list without paying.
 * The list must stay sorted by rising level.
 */
#include "profile/game_pass_track.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/world.h"
#include "profile/event_saving_system.h"
#include "profile/reward_manager.h"
#include "profile/reward_type.h"
#include "shell/toast.h"

namespace kavo {
namespace {

// Replaces the first occurrence only, so a placeholder repeated in a format keeps its later
// copies.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos)
    text.replace(at, what.size(), with);
  return text;
}

// Counters go straight to the profile, so that a level reached in the build scene (where the
// packs tab does not exist) pays as well as one reached in the menu.
bool Pay(const Reward& reward, const std::shared_ptr<Reward>& shared) {
  switch (reward.type) {
    case RewardType::Coins:
      return EventSavingSystem::UpdateCoins(reward.amount);
    case RewardType::Pack:
      return EventSavingSystem::UpdatePacks(reward.amount);
    case RewardType::Pieces:
      return EventSavingSystem::UpdatesAutoBuildPieces(reward.amount);
    case RewardType::Set:
      return RewardManager::GiveReward(shared, false);
    case RewardType::Experience:
      // Experience would raise the level it is paid for; the content check refuses it here.
      return false;
  }
  return false;
}

}  // namespace

GamePassTrack* GamePassTrack::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->FindFirstComponent<GamePassTrack>(true).Get() : nullptr;
}

std::int32_t GamePassTrack::PayReached(std::int32_t from, std::int32_t to) {
  std::int32_t paid = 0;
  const Step* last = nullptr;
  // The range excludes from and includes to: going from level 2 to 5 considers steps 3, 4 and 5. A
  // step without a reward is passed over.
  for (const Step& step : steps) {
    if (step.level <= from || step.level > to || !step.reward)
      continue;
    // A refused reward is logged and not counted, and the later steps are still tried.
    if (!Pay(*step.reward, step.reward)) {
      Log::Warning("[GamePass] the reward of level " + std::to_string(step.level) + " was refused");
      continue;
    }
    Log::Info("[GamePass] level " + std::to_string(step.level) + " pays " +
              std::to_string(step.reward->amount) + " " + RewardTypeName(step.reward->type));
    ++paid;
    last = &step;
  }
  if (last) {
    Toast::Texts texts;
    for (int language = 0; language < 6; ++language)
      texts[static_cast<std::size_t>(language)] = ToastText(*last, language);
    Toast::Show(texts);
  }
  return paid;
}

const GamePassTrack::Step* GamePassTrack::NextAfter(std::int32_t level) const {
  // The first match is the nearest step only because the steps rise by level.
  for (const Step& step : steps)
    if (step.level > level)
      return &step;
  return nullptr;
}

std::string GamePassTrack::ToastText(const Step& step, int language) const {
  // The text arrays hold six entries, so a language of 7 reads entry 5 and a negative one entry 0.
  const auto at = static_cast<std::size_t>(std::clamp(language, 0, 5));
  std::string format = toastFormat[at].empty() ? toastFormat[0] : toastFormat[at];
  if (format.empty())
    format = "Level {0}: +{1} {2}";
  const std::string kind = step.reward ? RewardTypeName(step.reward->type) : "";
  std::string kindName = kind;
  if (auto names = kindNames.find(kind); names != kindNames.end() && !names->second[at].empty())
    kindName = names->second[at];
  const std::int32_t amount = step.reward ? step.reward->amount : 0;
  // With the built-in format and no translated kind name, 200 Coins at level 5 read "Level 5: +200
  // Coins". A set shows 1 whatever its amount.
  std::string text = Replace(format, "{0}", std::to_string(step.level));
  text = Replace(text, "{1}",
                 step.reward && step.reward->type == RewardType::Set ? std::string("1")
                                                                     : std::to_string(amount));
  return Replace(text, "{2}", kindName);
}

}  // namespace kavo
