/*
 * Forwards a control's ad requests to AdManager; the rewarded path also hands over the control's
 * `reward` list.
 */
#include "shell/static_ad_caller.h"

#include "shell/ad_manager.h"

namespace kavo {

void StaticAdCaller::ShowRewarded(const std::string& placement) {
  AdManager::ShowRewardedOrInterstitial(reward, placement);
}

void StaticAdCaller::ShowInterstitial(const std::string& placement) {
  AdManager::ShowInterstitial(placement);
}

}  // namespace kavo
