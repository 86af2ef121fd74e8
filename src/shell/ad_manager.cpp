/*
 * Starts the advertising service, shows its ads and pays the rewards tied to them. A rewarded
 * request puts its rewards in the session's AdRewardsNext, then either pays at once or leaves them
 * for the callback of a finished video. Paying empties that list, and an empty list blocks
 * payment, so one request is not paid twice. The card's words are handed to the service before an
 * ad is shown, since they depend on the placement and the player's language.
 */
#include "shell/ad_manager.h"
#include "profile/game_session.h"

#include "platform/log.h"
#include "platform/services/ad_service.h"
#include "platform/world.h"
#include "profile/reward_manager.h"
#include "shell/audio_system.h"
#include "shell/header_padding.h"
#include "shell/options.h"
#include "shell/sound_ids.h"
#include "shell/toast.h"

namespace kavo {

void AdManager::Listen(AdService& service) {
  // A reference to the session's own pointer, so the assignment below is remembered across scenes.
  // Without the comparison, each call would add another set of handlers.
  AdService*& listening = GameSession::Current().shell.ads.listening_;
  if (listening == &service)
    return;
  listening = &service;
  service.OnInitialized.Subscribe([] { OnInitializationFinished(); });
  service.OnRewardedVideoFinished.Subscribe([] { OnRewardedVideoFinished(); });
  service.OnInterstitialShown.Subscribe([] { OnInterstitialShown(); });
  service.OnBannerLoaded.Subscribe([] { OnBannerLoaded(); });
}

void AdManager::OnFirstFrame() {
  adTypes = AdService::kInterstitial | AdService::kBanner | AdService::kRewardedVideo;
  AdService* service = AdService::Current();
  if (!service)
    return;
  // Subscribing before Initialize means its completion callback cannot be missed. When the service
  // is already running this is skipped, and ShowRewardedOrInterstitial subscribes for itself.
  if (!service->IsInitialized(AdService::kRewardedVideo))
    Listen(*service);
  appKey = appKeyAndroid;
  service->SetSmartBanners(false);
  service->SetTabletBanners(false);
  if (appKey.empty()) {
    // Without a key the service would refuse to start; the game plays on without ads.
    bool& warned = GameSession::Current().shell.ads.noKeyWarned;
    if (!warned)
      Log::Warning("[AdManager] no application key is configured: no ads are shown");
    warned = true;
    return;
  }
  service->Initialize(appKey, adTypes);
}

AdService::CardTexts AdManager::CardTextsFor(const std::string& placement) {
  AdService::CardTexts out;
  const int language = GameSession::Current().options.Language;
  const std::map<std::string, Texts>& cardTexts = GameSession::Current().shell.ads.cardTexts;
  auto pick = [language, &cardTexts](const std::string& key, std::string& text) {
    // An unknown key leaves the field as CardTexts created it.
    auto it = cardTexts.find(key);
    if (it == cardTexts.end())
      return;
    const Texts& six = it->second;
    // A language outside 0..5 uses the first text, and so does an empty translation: language 7
    // reads six[0].
    const std::string& chosen =
        language >= 0 && language < 6 ? six[static_cast<std::size_t>(language)] : six[0];
    text = chosen.empty() ? six[0] : chosen;
  };
  pick("advertisement", out.advertisement);
  pick("rewarded_video", out.rewardedVideo);
  pick("reward_in", out.rewardIn);
  pick("closes_in", out.closesIn);
  pick("reward_earned", out.rewardEarned);
  pick("may_close", out.mayClose);
  pick("badge", out.badge);
  // For the placement "shop_reward" this looks up "offer.shop_reward".
  pick("offer." + placement, out.offer);
  return out;
}

void AdManager::ShowBanner(const std::string& placement) {
  if (AdService* service = AdService::Current()) {
    service->SetCardTexts(CardTextsFor(placement));
    service->Show(AdService::kShowBannerBottom, placement);
  }
}

void AdManager::HideBanner() {
  if (AdService* service = AdService::Current())
    service->Hide(AdService::kBanner);
}

void AdManager::ShowInterstitial(const std::string& placement) {
  AdService* service = AdService::Current();
  if (service && service->CanShow(AdService::kInterstitial, placement)) {
    service->SetCardTexts(CardTextsFor(placement));
    service->Show(AdService::kShowInterstitial, placement);
  }
}

void AdManager::ShowRewardedOrInterstitial(const Rewards& rewards, const std::string& placement) {
  // Stored before any branch, because the payout refuses to pay while this list is empty. The new
  // rewards replace those still waiting from an earlier request; they are not added to them.
  GameSession::Current().shell.ads.AdRewardsNext = rewards;
  AdService* service = AdService::Current();
  if (!service) {
    // No advertising in this run: nothing can be shown, the player is paid at once.
    Toast::Show("ad_not_ready");
    RewardForRewardedOrInterstitial(rewards);
    return;
  }
  // A request from a scene without a front still hears when its video finishes.
  Listen(*service);
  service->SetCardTexts(CardTextsFor(placement));
  const double interstitial = service->PredictedEcpm(AdService::kInterstitial);
  const double rewarded = service->PredictedEcpm(AdService::kRewardedVideo);
  // The interstitial goes first only when its predicted value is strictly higher, for example 3.0
  // against 2.0. On a tie, or when it is not loaded or may not be shown, the rewarded video is
  // tried next.
  if (interstitial > rewarded && service->IsLoaded(AdService::kInterstitial) &&
      service->CanShow(AdService::kInterstitial, placement)) {
    service->Show(AdService::kShowInterstitial, placement);
    // An interstitial is paid without waiting for it to end. This also clears the waiting list, so
    // a later video callback finds nothing to pay.
    RewardForRewardedOrInterstitial(rewards);
    return;
  }
  if (service->IsLoaded(AdService::kRewardedVideo) &&
      service->CanShow(AdService::kRewardedVideo, placement)) {
    // Nothing is paid here: the rewards wait in the session until OnRewardedVideoFinished.
    service->Show(AdService::kShowRewardedVideo, placement);
    return;
  }
  // No video to watch: the player is paid whether or not an interstitial appears, and told why
  // no video came.
  if (!service->Show(AdService::kShowInterstitial, placement))
    Toast::Show("ad_not_ready");
  RewardForRewardedOrInterstitial(rewards);
}

// Takes its own copy because OnRewardedVideoFinished passes AdRewardsNext itself, the list that is
// cleared at the end. The guard looks at the waiting list, not at the argument, so a request with
// no rewards plays no sound.
void AdManager::RewardForRewardedOrInterstitial(Rewards rewards) {
  if (GameSession::Current().shell.ads.AdRewardsNext.empty())
    return;
  AudioSystem::_CallSound(Sounds::kClaim);
  for (const std::shared_ptr<Reward>& reward : rewards)
    RewardManager::GiveReward(reward);
  GameSession::Current().shell.ads.AdRewardsNext.clear();
}

void AdManager::OnBannerLoaded() {
  // Where the scene has no header to move, nothing happens.
  World* world = World::CurrentOrNull();
  if (!world)
    return;
  if (Handle<HeaderPadding> padding = world->FindFirstComponent<HeaderPadding>())
    padding->HeaderPaddingForBanners();
}

void AdManager::OnInterstitialShown() {
  Log::Info("📘 INTERSTITIAL SHOWN");
}

void AdManager::OnRewardedVideoFinished() {
  RewardForRewardedOrInterstitial(GameSession::Current().shell.ads.AdRewardsNext);
  Log::Info("📘 REWARDED SHOWN");
}

}  // namespace kavo
