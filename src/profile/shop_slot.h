#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/styled_text.h"
#include "profile/shop_manager.h"
#include "profile/store_bundle.h"

namespace kavo {

// One offer on the shop's shelves: fills its labels from its bundle, buys it, and shows it as
// owned once it can no longer be bought.
class ShopSlot : public ComponentT<ShopSlot> {
 public:
  static constexpr glm::vec4 kOwnedColor{0.0f, 1.0f, 0.0f, 1.0f};

  // Found before the first frame on the object tagged "ShopManager".
  Handle<kavo::ShopManager> ShopManager;
  std::shared_ptr<StoreBundle> SlotBundle;
  Handle<StyledText> PriceField;
  // "Free" and "Owned" in the interface languages.
  std::vector<std::string> freeText{"Free"};
  std::vector<std::string> ownedText{"Owned"};
  Handle<StyledText> TitleField;
  Handle<StyledText> CountField;
  Handle<Button> BuyButton;
  Handle<Image> ImageField;
  Handle<Image> CurrencyField;

  void BuyBundle();
  void CheckSet();
  void CheckBundle();

  void OnEnable() override;
  void OnFirstFrame() override;

 private:
  void ShowOwned();
};

}  // namespace kavo
