#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/text.h"

namespace kavo {

// The header's auto-build piece counter: shows the profile's count at once after each change,
// also while it is switched off (from its first frame on).
class PiecesField : public ComponentT<PiecesField> {
 public:
  Handle<Text> text;
  // Unused: the piece counter does not roll.
  float animationDuration = 0.5f;

  void UpdatePiece();

  void OnFirstFrame() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SubscriptionId Subscribe();

  std::int32_t currentValue = 0;
  // One subscription from the first frame until destruction, one while enabled.
  SubscriptionId lifeSubscription_ = 0;
  SubscriptionId enabledSubscription_ = 0;
};

}  // namespace kavo
