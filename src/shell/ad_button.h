#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class AdService;

// Objects that appear once an ad can be shown: shown before the first frame when an
// interstitial or a rewarded video is ready, and as soon as either loads later.
class AdButton : public ComponentT<AdButton> {
 public:
  std::vector<Handle<GameObject>> objcts;

  void OnFirstFrame() override;
  void OnDestroy() override;

  void EnableButton();

 private:
  AdService* service_ = nullptr;
  SubscriptionId rewardedLoaded_ = 0;
  SubscriptionId interstitialLoaded_ = 0;
};

}  // namespace kavo
