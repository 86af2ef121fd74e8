/*
 * Renames the shop's bundles and slot labels to match the language option, once on enabling and
 * again at each language change while enabled. Bundles are renamed first because the slot titles
 * are then read from them.
 */
#include "profile/bundle_titles.h"
#include "profile/game_session.h"

#include <algorithm>

#include "profile/shop_manager.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {

void BundleTitles::OnEnable() {
  // The zero id means not subscribed, so a repeated enable adds no second listener.
  if (subscription_ == 0) {
    Handle<BundleTitles> self(this);
    subscription_ = GameSession::Current().shell.OnLanguageChanged.Subscribe([self] {
      if (BundleTitles* titles = self.Get())
        titles->Apply();
    });
  }
  Apply();
}

void BundleTitles::OnDisable() {
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

void BundleTitles::Apply() {
  for (const Names& names : bundles) {
    if (!names.bundle || names.byLanguage.empty())
      continue;
    const auto last = static_cast<std::int32_t>(names.byLanguage.size()) - 1;
    // A language outside the list takes the nearest name: with two names, 5 gives index 1 and -1
    // gives 0.
    const std::int32_t k =
        std::clamp(GameSession::Current().options.Language, std::int32_t{0}, last);
    names.bundle->displayName = names.byLanguage[static_cast<std::size_t>(k)];
  }
  for (const Handle<ShopSlot>& slot : slots) {
    const ShopSlot* s = slot.Get();
    if (!s || !s->SlotBundle)
      continue;
    if (StyledText* title = s->TitleField.Get())
      title->text = s->SlotBundle->displayName;
    // A bundle that can be sold keeps the price text it has.
    if (!ShopManager::CanSell(*s->SlotBundle) && !unavailable.empty())
      if (StyledText* price = s->PriceField.Get())
        price->text = unavailable[static_cast<std::size_t>(
            std::clamp(GameSession::Current().options.Language, std::int32_t{0},
                       static_cast<std::int32_t>(unavailable.size()) - 1))];
  }
}

}  // namespace kavo
