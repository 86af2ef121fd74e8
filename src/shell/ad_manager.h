#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/services/ad_service.h"
#include "profile/reward.h"
#include "shell/ad_state.h"

namespace kavo {

// The advertising front. Before its first frame it initialises the advertising service with
// the game's application key (a setting of the content) and the three ad kinds; its static
// operations show banners, interstitials and rewarded videos, and pay the rewards of a
// rewarded-or-interstitial request at once or when the video was watched to the end.
class AdManager : public ComponentT<AdManager> {
 public:
  using Rewards = AdState::Rewards;

  // Switches per ad kind; nothing reads them.
  bool Interstitial = false;
  bool Banner = false;
  bool Rewarded = false;
  bool Mrec = false;
  std::string appKeyIOS;
  // The application key at the advertising service; an empty key shows no ads.
  std::string appKeyAndroid;

  // The rewards waiting for the next rewarded video to finish are the session's
  // `shell.ads.AdRewardsNext`.

  // The stand-in card's words in the six languages, by key ("advertisement", "rewarded_video",
  // "reward_in", "closes_in", "reward_earned", "may_close", and "offer." + a placement name for
  // what an ad of that placement is for); content, read from assets/texts/ads.json into the
  // session's `shell.ads.cardTexts`.
  using Texts = AdState::Texts;
  // The card's words in the player's language for an ad of `placement`; English where a text is
  // missing, and no offer line for a placement without one: a placement's name never shows.
  static AdService::CardTexts CardTextsFor(const std::string& placement);

  void OnFirstFrame() override;

  static void ShowBanner(const std::string& placement = "banner");
  static void HideBanner();
  static void ShowInterstitial(const std::string& placement = "interstitial");
  static void ShowRewardedOrInterstitial(const Rewards& rewards,
                                         const std::string& placement = "default");
  // Pays `rewards` when rewards are waiting (sound 4, then the general grant of each).
  static void RewardForRewardedOrInterstitial(Rewards rewards);

  // Handlers of the service's callbacks.
  static void OnInitializationFinished() {}
  static void OnBannerLoaded();
  static void OnInterstitialShown();
  static void OnRewardedVideoFinished();

  int AdTypes() const { return adTypes; }
  const std::string& AppKey() const { return appKey; }

 private:
  // Registers the four handlers once for the service; they stay for the service's life.
  static void Listen(AdService& service);

  std::int32_t adTypes = 0;
  std::string appKey;
};

}  // namespace kavo
