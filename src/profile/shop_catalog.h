#pragma once

#include <memory>
#include <vector>

#include "platform/component.h"
#include "profile/store_bundle.h"

namespace kavo {

// The bundles of the shop's sections, as the content lists them.
class ShopCatalog : public ComponentT<ShopCatalog> {
 public:
  std::vector<std::shared_ptr<StoreBundle>> PopularBundles;
  std::vector<std::shared_ptr<StoreBundle>> BundlesForCoins;
  std::vector<std::shared_ptr<StoreBundle>> BundleForMoney;
};

}  // namespace kavo
