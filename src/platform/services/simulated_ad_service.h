#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/ad_service.h"

namespace kavo {

// An advertising service that shows nothing real: readiness, revenues and timings are settings.
// After initialisation each configured kind loads (loadSeconds later); showing an interstitial
// or a rewarded video opens a full-screen card with a countdown, which the desktop draws with a
// close button; a rewarded video counts as watched once its countdown has run out. Shown ads
// load again reloadSeconds after their card closes. Banners show as a strip at the bottom; one
// asked for before it has loaded shows when it loads.
// Timers run on real time at the start of each frame, where the callbacks are raised.
class SimulatedAdService : public AdService {
 public:
  struct Settings {
    bool interstitialAvailable = true;
    bool bannerAvailable = true;
    bool rewardedAvailable = true;
    double interstitialEcpm = 1.0;
    double bannerEcpm = 0.1;
    double rewardedEcpm = 2.0;
    float loadSeconds = 0.0f;
    float reloadSeconds = 1.0f;
    float interstitialSeconds = 3.0f;
    float rewardedSeconds = 5.0f;
    // Cards close by themselves when their countdown ends (headless); on the desktop the
    // player closes them.
    bool autoClose = true;
    // Placements that may not show ads.
    std::set<std::string> cappedPlacements;
  };
  struct Card {
    int adType = 0;
    std::string placement;
    float remaining = 0.0f;  // seconds of countdown left
  };

  SimulatedAdService() = default;
  explicit SimulatedAdService(Settings settings) : settings_(std::move(settings)) {}

  void Initialize(const std::string& appKey, int adTypes) override;
  bool IsInitialized(int adType) const override;
  void SetSmartBanners(bool on) override { smartBanners_ = on; }
  void SetTabletBanners(bool on) override { tabletBanners_ = on; }
  bool Show(int showStyle, const std::string& placement) override;
  void Hide(int adType) override;
  bool IsLoaded(int adType) const override;
  bool CanShow(int adType) const override;
  bool CanShow(int adType, const std::string& placement) const override;
  double PredictedEcpm(int adType) const override;
  bool ShowingFullScreen() const override { return card_.has_value(); }
  void SetCardTexts(const CardTexts& texts) override { cardTexts_ = texts; }
  const CardTexts& GetCardTexts() const { return cardTexts_; }

  void OnFrameBegin() override;

  // --- the simulation ---
  Settings& settings() { return settings_; }
  // Marks a kind loaded now (its loaded callback comes at the next frame) or not loaded.
  void SetLoaded(int adType, bool loaded);
  const std::optional<Card>& CurrentCard() const { return card_; }
  // The card's close button; a video closed before its countdown ends pays nothing.
  void CloseCard();
  bool BannerVisible() const { return bannerVisible_; }
  bool SmartBanners() const { return smartBanners_; }
  bool TabletBanners() const { return tabletBanners_; }
  const std::string& AppKey() const { return appKey_; }
  // Every Show call that succeeded: style and placement.
  const std::vector<std::pair<int, std::string>>& Shown() const { return shown_; }

 private:
  struct Pending {
    float delay;
    std::function<void()> fire;
  };
  void Later(float delay, std::function<void()> fire);
  void Raise(Event<>& event, const char* name);
  void Load(int adType);
  bool Available(int adType) const;
  // Raises the banner's loaded callback, showing a banner that was asked for before.
  void ShowRequestedBanner();

  Settings settings_;
  std::string appKey_;
  int initialized_ = 0;
  int loaded_ = 0;
  bool smartBanners_ = true;
  bool tabletBanners_ = false;
  bool bannerVisible_ = false;
  std::optional<std::string> bannerRequest_;
  std::optional<Card> card_;
  CardTexts cardTexts_;
  bool cardWatched_ = false;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, std::string>> shown_;
};

}  // namespace kavo
