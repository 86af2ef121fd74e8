#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "profile/reward.h"

namespace kavo {

class AdCard;
class AdService;

// The advertising front's state in one game (`AdManager`'s and the stand-in card's).
struct AdState {
  using Rewards = std::vector<std::shared_ptr<Reward>>;
  using Texts = std::array<std::string, 6>;

  // Rewards waiting for the next rewarded video to finish.
  Rewards AdRewardsNext;
  // The stand-in card's words in the six languages, by key (see AdManager::cardTexts).
  std::map<std::string, Texts> cardTexts;
  // The service whose callbacks the front has subscribed to; it is the world's, as this is.
  AdService* listening_ = nullptr;
  // A missing application key is said once per game.
  bool noKeyWarned = false;
  // The stand-in provider's card, while it is shown.
  Handle<AdCard> card;
};

}  // namespace kavo
