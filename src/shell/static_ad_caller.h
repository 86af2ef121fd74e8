#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "profile/reward.h"

namespace kavo {

// A control that asks for an ad: a rewarded video (or an interstitial) paying `reward`, or an
// interstitial alone, with the placement the control is bound with.
class StaticAdCaller : public ComponentT<StaticAdCaller> {
 public:
  std::vector<std::shared_ptr<Reward>> reward;

  void ShowRewarded(const std::string& placement);
  void ShowInterstitial(const std::string& placement);
};

}  // namespace kavo
