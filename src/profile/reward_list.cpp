#include "profile/reward_list.h"

#include "platform/log.h"
#include "platform/random.h"

namespace kavo {
namespace {

std::shared_ptr<Reward> PickFrom(const std::vector<std::shared_ptr<Reward>>& list) {
  return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

std::shared_ptr<Reward> RewardList::GetRandomRewardFromPack() const {
  return RewardForRoll(Random::Range(0.0f, 100.0f));
}

std::shared_ptr<Reward> RewardList::RewardForRoll(float r) const {
  // Each band is taken off the roll whether or not its list was used, so an empty list hands
  // the roll on to the next quality whose list has something.
  const std::vector<std::shared_ptr<Reward>>* lists[] = {&commonRewards, &rareRewards, &epicRewards,
                                                         &legendaryRewards};
  const float chances[] = {chanceCommon, chanceRare, chanceEpic, chanceLegendary};
  for (int i = 0; i < 4; ++i) {
    if (r < chances[i] && !lists[i]->empty())
      return PickFrom(*lists[i]);
    r -= chances[i];
  }
  Log::Warning("⚠️ Не удалось выбрать награду. Вернём null.");
  return nullptr;
}

}  // namespace kavo
