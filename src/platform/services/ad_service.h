#pragma once

#include <string>

#include "platform/engine_system.h"
#include "platform/event.h"

namespace kavo {

// The advertising service, modelled on a mobile ad vendor's client library. Ad kinds and show
// styles are the vendor's numbers. Callbacks are raised on the main thread inside the frame
// loop (at the start of a frame), never inside the call that caused them. Installed as a
// system of the world.
class AdService : public EngineSystem {
 public:
  // Ad kinds (a mask at initialisation).
  static constexpr int kInterstitial = 1;
  static constexpr int kBanner = 2;
  static constexpr int kRewardedVideo = 4;
  // Show styles.
  static constexpr int kShowInterstitial = 1;
  static constexpr int kShowBannerBottom = 2;
  static constexpr int kShowRewardedVideo = 32;

  // The app key comes from the game's settings.
  virtual void Initialize(const std::string& appKey, int adTypes) = 0;
  virtual bool IsInitialized(int adType) const = 0;
  virtual void SetSmartBanners(bool on) = 0;
  virtual void SetTabletBanners(bool on) = 0;
  virtual bool Show(int showStyle, const std::string& placement) = 0;
  virtual void Hide(int adType) = 0;
  virtual bool IsLoaded(int adType) const = 0;
  virtual bool CanShow(int adType) const = 0;
  virtual bool CanShow(int adType, const std::string& placement) const = 0;
  // Predicted revenue per thousand impressions.
  virtual double PredictedEcpm(int adType) const = 0;
  // True while an interstitial or a rewarded video covers the whole screen.
  virtual bool ShowingFullScreen() const { return false; }

  // The words of a stand-in provider's own card, in the player's language; "{0}" stands for the
  // seconds left. A real provider draws its ads itself and ignores them.
  struct CardTexts {
    std::string advertisement = "Advertisement";
    std::string rewardedVideo = "Rewarded video";
    std::string rewardIn = "Reward in {0} s";
    std::string closesIn = "Closes in {0} s";
    std::string rewardEarned = "Reward earned: close to collect";
    std::string mayClose = "You may close the ad";
    // The small mark on the banner that says it is an ad.
    std::string badge = "Ad";
    // What the ad shown now is for ("" for none).
    std::string offer;
  };
  virtual void SetCardTexts(const CardTexts& texts) { (void)texts; }

  Event<> OnInitialized;
  Event<> OnBannerLoaded;
  Event<> OnInterstitialLoaded;
  Event<> OnInterstitialShown;
  Event<> OnRewardedVideoLoaded;
  Event<> OnRewardedVideoFinished;

  // The service of the running world, or null.
  static AdService* Current();
};

}  // namespace kavo
