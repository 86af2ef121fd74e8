/*
 * Sells the bundles offered by shop slots and grants what they contain. A purchase passes the
 * once-only check and the sale check, then the charge, and only after that are the rewards granted
 * and the bundle marked, so a refused charge grants nothing. Advertisement bundles leave this path
 * early, because AdManager holds and pays their rewards. Purchase marks live in the preference
 * store, while coins, packs and pieces go through EventSavingSystem.
 */
#include "profile/shop_manager.h"

#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/reward_manager.h"
#include "profile/shop_slot.h"
#include "shell/ad_manager.h"
#include "shell/audio_system.h"
#include "shell/sound_ids.h"
#include "shell/toast.h"

namespace kavo {

std::string ShopManager::GetPurchaseKey(const StoreBundle& bundle) {
  // An id of "starter" gives "bundle_starter_purchased". Bundles with equal ids share one mark,
  // and changing an id loses the marks already stored under it.
  return "bundle_" + bundle.bundleId + "_purchased";
}

bool ShopManager::CanSell(const StoreBundle& bundle) {
  if (!bundle.isRealCurrency)
    return true;
  GameSession* session = GameSession::CurrentOrNull();
  return session && session->StoreAvailable;
}

bool ShopManager::IsPurchased(const StoreBundle& bundle) {
  return PreferenceStore::GetInt(GetPurchaseKey(bundle), 0) == 1;
}

void ShopManager::MarkAsPurchased(const StoreBundle& bundle) {
  PreferenceStore::SetInt(GetPurchaseKey(bundle), 1);
  PreferenceStore::Save();
}

bool ShopManager::ChargeCoins(const StoreBundle& bundle) {
  // Truncation drops the fraction, so a price of 99.9 charges 99 coins. The comparison is done in
  // double because a float cannot hold 2147483647 exactly.
  const double whole = std::trunc(static_cast<double>(bundle.price));
  constexpr double kMax = std::numeric_limits<std::int32_t>::max();
  // This must come before the cast, since converting NaN or an out-of-range value to an integer is
  // undefined. The lower limit is -kMax, so the negation below cannot overflow either.
  if (!std::isfinite(whole) || whole > kMax || whole < -kMax) {
    Log::Error("❌ Цена бандла '" + bundle.displayName + "' вне 32-битного диапазона");
    return false;
  }
  // The argument is a change, not a new balance: a price of 250 passes -250. A false result is
  // taken as too few coins.
  if (!EventSavingSystem::UpdateCoins(-static_cast<std::int32_t>(whole))) {
    Log::Warning("❌ Недостаточно монет для покупки");
    Toast::Show("coins_short");
    return false;
  }
  return true;
}

void ShopManager::BuyBundle(ShopSlot* slot) {
  // Holding a shared pointer keeps the bundle alive through the whole purchase, even if the slot
  // lets go of it.
  const std::shared_ptr<StoreBundle> bundle = slot ? slot->SlotBundle : nullptr;
  if (!bundle) {
    Log::Warning("❌ Попытка купить null-бандл");
    return;
  }
  const bool onceOnly = !bundle->canBePurchasedMultipleTimes;
  if (onceOnly && IsPurchased(*bundle)) {
    Log::Info("⚠️ Бандл '" + bundle->displayName + "' уже куплен");
    return;
  }
  // This branch comes before the sale check and the charge, so the price of an advertisement
  // bundle is not used.
  if (bundle->forReward) {
    AdManager::ShowRewardedOrInterstitial(bundle->contents, kAdPlacement);
    // Marked at the tap, whether or not the advertisement is watched to the end.
    if (onceOnly)
      MarkAsPurchased(*bundle);
    return;
  }
  if (!CanSell(*bundle)) {
    Log::Warning("❌ Бандл '" + bundle->displayName + "' не продаётся на этом устройстве");
    return;
  }
  if (bundle->isRealCurrency) {
    Log::Info("💳 Покупка за реальные деньги инициирована (заглушка)");
  } else if (!ChargeCoins(*bundle)) {
    return;
  }
  AudioSystem::_CallSound(Sounds::kPurchase);
  for (const std::shared_ptr<Reward>& reward : bundle->contents)
    GiveReward(reward);
  if (onceOnly)
    MarkAsPurchased(*bundle);
  Log::Info("✅ Куплен бандл: " + bundle->displayName);
}

void ShopManager::GiveReward(const std::shared_ptr<Reward>& reward) {
  if (!reward)
    return;
  switch (reward->type) {
    case RewardType::Coins:
      EventSavingSystem::UpdateCoins(reward->amount);
      break;
    case RewardType::Experience:
      RewardManager::GiveExperience(reward->amount);
      break;
    case RewardType::Set:
      if (!reward->set)
        return;
      RewardManager::GiveReward(reward);
      RewardManager::MarkSetOwned(reward->set);
      break;
    case RewardType::Pack:
      EventSavingSystem::UpdatePacks(reward->amount);
      break;
    case RewardType::Pieces:
      // Auto-build pieces, as the general grant gives them.
      EventSavingSystem::UpdatesAutoBuildPieces(reward->amount);
      break;
  }
}

void ShopManager::GiveBundleFree(const std::shared_ptr<StoreBundle>& bundle) {
  if (!bundle)
    return;
  for (const std::shared_ptr<Reward>& reward : bundle->contents)
    GiveReward(reward);
}

void ShopManager::ShowShopTabView(GameObject* view) {
  // Hiding all four panels first leaves just the requested one visible. A null view leaves them
  // all hidden.
  for (const Handle<GameObject>& panel : {PopularView, PacksView, CoinsView, SetsView})
    if (GameObject* p = panel.Get())
      p->SetActive(false);
  if (view)
    view->SetActive(true);
}

void ShopManager::OnFirstFrame() {
  ShowShopTabView(PopularView.Get());
}

}  // namespace kavo
