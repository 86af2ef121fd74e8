#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"
#include "profile/shop_slot.h"
#include "profile/store_bundle.h"

namespace kavo {

// Keeps the shop's offers named in the player's language: each bundle's name follows the
// language as it changes, and so does the title of every slot on the shelves. Sits with the
// shop; catches up whenever the shop is shown again.
class BundleTitles : public ComponentT<BundleTitles> {
 public:
  struct Names {
    std::shared_ptr<StoreBundle> bundle;
    std::vector<std::string> byLanguage;  // one name per interface language
  };
  std::vector<Names> bundles;
  std::vector<Handle<ShopSlot>> slots;
  // "not available on this device", one text per interface language.
  std::vector<std::string> unavailable;

  void OnEnable() override;
  void OnDisable() override;
  // Names every bundle and retitles every slot in the current language.
  void Apply();

 private:
  SubscriptionId subscription_ = 0;
};

}  // namespace kavo
