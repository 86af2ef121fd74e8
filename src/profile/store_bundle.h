#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/sprite.h"
#include "profile/reward.h"

namespace kavo {

// One offer of the shop: bought with coins, free against an advertisement, or a real-currency
// bundle. Authored with the content and shared (std::shared_ptr<StoreBundle>).
struct StoreBundle {
  std::string bundleId;
  std::string displayName;
  std::int32_t displayCount = 1;
  std::shared_ptr<Sprite> BundleIcon;
  std::shared_ptr<Sprite> CurrencyIcon;
  bool isRealCurrency = false;
  bool forReward = false;
  // Coins for a coin bundle, charged truncated toward zero.
  float price = 0.0f;
  bool canBePurchasedMultipleTimes = true;
  // Refreshed from the purchase key whenever a slot checks its bundle.
  bool isPurchased = false;
  std::vector<std::shared_ptr<Reward>> contents;
};

}  // namespace kavo
