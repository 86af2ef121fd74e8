#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "profile/reward.h"
#include "profile/store_bundle.h"

namespace kavo {

class ShopSlot;

// The shop tab: its four sections and the purchase of a bundle (with coins, against an
// advertisement, or a real-currency bundle granted at once).
class ShopManager : public ComponentT<ShopManager> {
 public:
  static constexpr const char* kTag = "ShopManager";
  static constexpr const char* kAdPlacement = "shop_reward";

  Handle<GameObject> PopularView;
  Handle<GameObject> SetsView;
  Handle<GameObject> PacksView;
  Handle<GameObject> CoinsView;

  void BuyBundle(ShopSlot* slot);
  void ShowShopTabView(GameObject* view);
  // The shop's grant of one bundle entry.
  static void GiveReward(const std::shared_ptr<Reward>& reward);
  // Every entry of the bundle, with no cost, check or mark.
  static void GiveBundleFree(const std::shared_ptr<StoreBundle>& bundle);
  static bool IsPurchased(const StoreBundle& bundle);
  void MarkAsPurchased(const StoreBundle& bundle);
  static std::string GetPurchaseKey(const StoreBundle& bundle);
  // Whether the bundle can be sold here: a real-currency bundle needs a platform store that
  // takes real money (the session's `StoreAvailable`). The desktop and the web have none: such
  // a bundle shows as unavailable there and grants nothing.
  static bool CanSell(const StoreBundle& bundle);

  void OnFirstFrame() override;

 private:
  // Charges a coin bundle; false (logged) when the price is out of range or coins are short.
  static bool ChargeCoins(const StoreBundle& bundle);
};

}  // namespace kavo
