#pragma once

#include "building/kavo_set.h"
#include "profile/reward_list.h"
#include "profile/shop_catalog.h"

namespace kavo {

// Where a player gets a set they do not have yet, as the content's tables offer it: a shop
// bundle is a sure way and is named first; a pack may bring it; a set neither offers is only
// locked.
enum class SetSource { Shop, Packs, None };

class SetSources {
 public:
  // Either table may be missing (its way is then not offered).
  static SetSource Of(const KavoSet& set, const ShopCatalog* shop, const RewardList* packs);
};

}  // namespace kavo
