#include "shell/ad_manager.h"

#include "platform/log.h"
#include "platform/services/ad_service.h"
#include "profile/reward_manager.h"
#include "shell/audio_system.h"

namespace kavo {

void AdManager::Listen(AdService& service) {
  if (listening_ == &service)
    return;
  listening_ = &service;
  service.OnRewardedVideoFinished.Subscribe([] { OnRewardedVideoFinished(); });
  service.OnInterstitialShown.Subscribe([] { OnInterstitialShown(); });
}

void AdManager::ShowRewardedOrInterstitial(const Rewards& rewards, const std::string& placement) {
  AdRewardsNext = rewards;
  AdService* service = AdService::Current();
  if (!service) {
    // No advertising in this run: nothing can be shown, the player is paid at once.
    RewardForRewardedOrInterstitial(rewards);
    return;
  }
  Listen(*service);
  const double interstitial = service->PredictedEcpm(AdService::kInterstitial);
  const double rewarded = service->PredictedEcpm(AdService::kRewardedVideo);
  if (interstitial > rewarded && service->IsLoaded(AdService::kInterstitial) &&
      service->CanShow(AdService::kInterstitial, placement)) {
    service->Show(AdService::kShowInterstitial, placement);
    RewardForRewardedOrInterstitial(rewards);
    return;
  }
  if (service->IsLoaded(AdService::kRewardedVideo) &&
      service->CanShow(AdService::kRewardedVideo, placement)) {
    service->Show(AdService::kShowRewardedVideo, placement);
    return;
  }
  service->Show(AdService::kShowInterstitial, placement);
  RewardForRewardedOrInterstitial(rewards);
}

void AdManager::RewardForRewardedOrInterstitial(Rewards rewards) {
  if (AdRewardsNext.empty())
    return;
  AudioSystem::_CallSound(4);
  for (const std::shared_ptr<Reward>& reward : rewards)
    RewardManager::GiveReward(reward);
  AdRewardsNext.clear();
}

void AdManager::OnRewardedVideoFinished() {
  RewardForRewardedOrInterstitial(AdRewardsNext);
  Log::Info("📘 REWARDED SHOWN");
}

void AdManager::OnInterstitialShown() {
  Log::Info("📘 INTERSTITIAL SHOWN");
}

void AdManager::ResetStaticState() {
  AdRewardsNext.clear();
  listening_ = nullptr;
}

}  // namespace kavo
