#pragma once

#include <memory>
#include <string>
#include <vector>

#include "profile/reward.h"

namespace kavo {

class AdService;

// The advertising front, as far as the shop needs it: show a rewarded video or an interstitial
// and pay the rewards at once or when the video was watched to the end.
class AdManager {
 public:
  using Rewards = std::vector<std::shared_ptr<Reward>>;

  // Rewards waiting for a rewarded video to finish.
  static inline Rewards AdRewardsNext;

  static void ShowRewardedOrInterstitial(const Rewards& rewards,
                                         const std::string& placement = "default");
  // Pays `rewards` when rewards are waiting (sound 4, then the general grant of each).
  static void RewardForRewardedOrInterstitial(Rewards rewards);
  static void OnRewardedVideoFinished();
  static void OnInterstitialShown();

  static void ResetStaticState();

 private:
  // Hooks the two callbacks once per advertising service.
  static void Listen(AdService& service);
  static inline AdService* listening_ = nullptr;
};

}  // namespace kavo
