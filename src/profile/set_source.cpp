/*
 * Looks for a Set reward with the wanted id in the shop's three sections, then in the four pack
 * lists, and stops at the first match, so a set offered by both yields Shop.
 */
#include "profile/set_source.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace kavo {
namespace {

// Compares ids, not pointers, so separate KavoSet objects with one id match; null rewards and
// rewards without a set are skipped.
bool Grants(const std::vector<std::shared_ptr<Reward>>& rewards, const KavoSet& set) {
  for (const auto& reward : rewards)
    if (reward && reward->type == RewardType::Set && reward->set && reward->set->id == set.id)
      return true;
  return false;
}

}  // namespace

SetSource SetSources::Of(const KavoSet& set, const ShopCatalog* shop, const RewardList* packs) {
  if (shop)
    for (const auto* section :
         {&shop->PopularBundles, &shop->BundlesForCoins, &shop->BundleForMoney})
      for (const auto& bundle : *section)
        if (bundle && Grants(bundle->contents, set))
          return SetSource::Shop;
  if (packs)
    for (const auto* rewards : {&packs->commonRewards, &packs->rareRewards, &packs->epicRewards,
                                &packs->legendaryRewards})
      if (Grants(*rewards, set))
        return SetSource::Packs;
  return SetSource::None;
}

}  // namespace kavo
