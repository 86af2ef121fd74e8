#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "profile/promo_entry.h"
#include "profile/reward.h"

namespace kavo {

// The promo-code box: an input field and an activate button. One code per player, for all codes
// together: once one is redeemed the box locks and shows "Claimed".
class PromoCodeManager : public ComponentT<PromoCodeManager> {
 public:
  Handle<InputField> promoInput;
  // "Claimed" in the interface languages, written into the locked box.
  std::vector<std::string> claimedText{"Claimed"};
  Handle<Button> activateButton;
  // Checked in order; the first match wins.
  std::vector<PromoEntry> promoCodes;

  void CheckPromo(InputField* inputField);
  void RefreshUI();
  void ClaimPromo();
  void GiveReward(const std::shared_ptr<Reward>& reward);

  void OnFirstFrame() override;
};

}  // namespace kavo
