/*
 * Fills one offer's labels, passes the buy press to the shop manager and locks the offer once it
 * is owned. The same two checks run on enabling, after the labels are filled and after a buy
 * press: one asks RewardManager about the bundle's set, the other reads the stored purchase mark.
 * Either can lead to ShowOwned.
 */
#include "profile/shop_slot.h"

#include "platform/log.h"
#include "platform/text/culture_format.h"
#include "profile/reward_manager.h"
#include "shell/language_manager.h"

namespace kavo {

void ShopSlot::OnEnable() {
  CheckSet();
  CheckBundle();
}

void ShopSlot::OnFirstFrame() {
  // A slot without its bundle or one of these four fields removes itself. The buy button and the
  // currency image are optional and are tested where they are used.
  if (!SlotBundle || !PriceField || !TitleField || !CountField || !ImageField) {
    GameObject::Destroy(&gameObject());
    return;
  }
  if (Handle<GameObject> manager = GameObject::FindWithTag(kavo::ShopManager::kTag))
    ShopManager = manager->GetComponent<kavo::ShopManager>();
  const StoreBundle& bundle = *SlotBundle;
  TitleField->text = bundle.displayName;
  CountField->text = "x" + std::to_string(bundle.displayCount);
  const std::string prefix = bundle.isRealCurrency ? "$" : "";
  PriceField->text = prefix + (bundle.forReward ? LanguageManager::Pick(freeText)
                                                : CultureFormat::General(bundle.price));
  ImageField->sprite = bundle.BundleIcon;
  if (Image* currency = CurrencyField.Get())
    currency->sprite = bundle.CurrencyIcon;
  // The checks must follow the filling above, which would otherwise write the price over the owned
  // text.
  CheckSet();
  CheckBundle();
}

void ShopSlot::ShowOwned() {
  if (Button* button = BuyButton.Get())
    button->interactable = false;
  if (StyledText* price = PriceField.Get()) {
    price->text = LanguageManager::Pick(ownedText);
    price->color = kOwnedColor;
  }
  if (Image* currency = CurrencyField.Get())
    currency->SetEnabled(false);
}

void ShopSlot::CheckSet() {
  // Only a bundle with exactly one entry can count as an owned set. A set sold together with coins
  // stays on offer even when the player has the set.
  if (!SlotBundle || SlotBundle->contents.size() != 1)
    return;
  const std::shared_ptr<Reward>& reward = SlotBundle->contents.front();
  if (!reward || !reward->set)
    return;
  reward->set->FindThisSet();
  if (RewardManager::IsOwned(*reward->set))
    ShowOwned();
}

void ShopSlot::CheckBundle() {
  if (!SlotBundle)
    return;
  SlotBundle->isPurchased = kavo::ShopManager::IsPurchased(*SlotBundle);
  if (SlotBundle->isPurchased && !SlotBundle->canBePurchasedMultipleTimes)
    ShowOwned();
}

void ShopSlot::BuyBundle() {
  if (kavo::ShopManager* manager = ShopManager.Get())
    manager->BuyBundle(this);
  else
    Log::Warning("⚠️ ShopSlot: ShopManager не найден");
  CheckSet();
  CheckBundle();
}

}  // namespace kavo
