/*
 * Plays an ad provider with timers. Initialize and CloseCard queue loads through Later,
 * OnFrameBegin counts the delays down and fires them, and Load marks a kind as loaded and raises
 * its event. Show uses up a loaded interstitial or video by opening card_, and closing that card
 * queues the next load; a banner stays loaded while shown. initialized_ and loaded_ are masks of
 * ad kinds.
 */
#include "platform/services/simulated_ad_service.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace kavo {

namespace {
// True for exactly one known kind; a combined mask such as 3 is refused.
bool OneKind(int adType) {
  return adType == AdService::kInterstitial || adType == AdService::kBanner ||
         adType == AdService::kRewardedVideo;
}
}  // namespace

void SimulatedAdService::Later(float delay, std::function<void()> fire) {
  // A NaN or infinite delay would never count down to zero, so it becomes 0, as a negative one
  // does.
  pending_.push_back({std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f, std::move(fire)});
}

void SimulatedAdService::Raise(Event<>& event, const char* name) {
  World::Guard(nullptr, name, [&] { event.Raise(); });
}

bool SimulatedAdService::Available(int adType) const {
  switch (adType) {
    case kInterstitial:
      return settings_.interstitialAvailable;
    case kBanner:
      return settings_.bannerAvailable;
    case kRewardedVideo:
      return settings_.rewardedAvailable;
  }
  return false;
}

void SimulatedAdService::Load(int adType) {
  // Availability is read when the load comes due, not when it was queued. An unavailable kind
  // stays unloaded, and no new try is queued here.
  if (!(initialized_ & adType) || !Available(adType))
    return;
  loaded_ |= adType;
  if (adType == kInterstitial)
    Raise(OnInterstitialLoaded, "OnInterstitialLoaded");
  else if (adType == kBanner)
    ShowRequestedBanner();
  else if (adType == kRewardedVideo)
    Raise(OnRewardedVideoLoaded, "OnRewardedVideoLoaded");
}

void SimulatedAdService::Initialize(const std::string& appKey, int adTypes) {
  if (appKey.empty()) {
    Log::Warning("Ads: no app key is set; the advertising service is not initialised");
    return;
  }
  adTypes &= kInterstitial | kBanner | kRewardedVideo;
  appKey_ = appKey;
  // Only newly added kinds get a load: asking for 3 when 1 is already set leaves 2, the banner.
  int fresh = adTypes & ~initialized_;
  initialized_ |= adTypes;
  // Queued ahead of the loads, so OnInitialized comes first even when loadSeconds is 0.
  Later(0.0f, [this] { Raise(OnInitialized, "OnInitialized"); });
  for (int kind : {kInterstitial, kBanner, kRewardedVideo})
    if (fresh & kind)
      Later(settings_.loadSeconds, [this, kind] { Load(kind); });
}

bool SimulatedAdService::IsInitialized(int adType) const {
  // Every kind in the mask must be initialised; 0 needs its own test because it would match
  // trivially.
  return adType != 0 && (initialized_ & adType) == adType;
}

bool SimulatedAdService::IsLoaded(int adType) const {
  return OneKind(adType) && (loaded_ & adType) != 0;
}

bool SimulatedAdService::CanShow(int adType) const {
  if (!IsInitialized(adType) || !IsLoaded(adType))
    return false;
  // An open card blocks another full-screen ad but not a banner.
  return adType == kBanner || !card_;
}

bool SimulatedAdService::CanShow(int adType, const std::string& placement) const {
  return CanShow(adType) && !settings_.cappedPlacements.count(placement);
}

double SimulatedAdService::PredictedEcpm(int adType) const {
  switch (adType) {
    case kInterstitial:
      return settings_.interstitialEcpm;
    case kBanner:
      return settings_.bannerEcpm;
    case kRewardedVideo:
      return settings_.rewardedEcpm;
  }
  return 0.0;
}

bool SimulatedAdService::Show(int showStyle, const std::string& placement) {
  int kind = showStyle == kShowInterstitial    ? kInterstitial
             : showStyle == kShowBannerBottom  ? kBanner
             : showStyle == kShowRewardedVideo ? kRewardedVideo
                                               : 0;
  if (kind == 0) {
    Log::Warning("Ads: unknown show style " + std::to_string(showStyle));
    return false;
  }
  if (!CanShow(kind, placement)) {
    // As a real provider does, a banner asked for before it has loaded shows once it loads.
    if (kind == kBanner && !settings_.cappedPlacements.count(placement))
      bannerRequest_ = placement;
    return false;
  }
  shown_.push_back({showStyle, placement});
  if (kind == kBanner) {
    bannerVisible_ = true;
    return true;
  }
  // A full-screen ad is spent by showing it, so the kind needs a new load before it can show
  // again.
  loaded_ &= ~kind;
  cardWatched_ = false;
  card_ = Card{kind, placement,
               kind == kInterstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds};
  if (kind == kInterstitial)
    Later(0.0f, [this] { Raise(OnInterstitialShown, "OnInterstitialShown"); });
  return true;
}

void SimulatedAdService::Hide(int adType) {
  if (adType & kBanner) {
    bannerVisible_ = false;
    // Without this, a banner hidden before it loaded would still appear once the load arrives.
    bannerRequest_.reset();
  }
}

void SimulatedAdService::ShowRequestedBanner() {
  if (bannerRequest_) {
    bannerVisible_ = true;
    shown_.push_back({kShowBannerBottom, *bannerRequest_});
    bannerRequest_.reset();
  }
  // Raised with or without a waiting request, and after the banner is made visible, so handlers
  // already see its final state.
  Raise(OnBannerLoaded, "OnBannerLoaded");
}

void SimulatedAdService::SetLoaded(int adType, bool loaded) {
  if (!OneKind(adType))
    return;
  if (!loaded) {
    loaded_ &= ~adType;
    return;
  }
  // Unloading takes effect at once, while loading waits for OnFrameBegin. Unlike Load, this does
  // not consult the availability settings.
  Later(0.0f, [this, adType] {
    if (initialized_ & adType) {
      loaded_ |= adType;
      if (adType == kInterstitial)
        Raise(OnInterstitialLoaded, "OnInterstitialLoaded");
      else if (adType == kBanner)
        ShowRequestedBanner();
      else
        Raise(OnRewardedVideoLoaded, "OnRewardedVideoLoaded");
    }
  });
}

// A video closed before its time ran out raises no OnRewardedVideoFinished, but the reload is
// queued either way.
void SimulatedAdService::CloseCard() {
  if (!card_)
    return;
  int kind = card_->adType;
  bool watched = cardWatched_;
  card_.reset();
  if (kind == kRewardedVideo && watched)
    Later(0.0f, [this] { Raise(OnRewardedVideoFinished, "OnRewardedVideoFinished"); });
  Later(settings_.reloadSeconds, [this, kind] { Load(kind); });
}

void SimulatedAdService::OnFrameBegin() {
  float dt = Time::UnscaledDeltaTime();
  if (card_) {
    card_->remaining = std::max(0.0f, card_->remaining - dt);
    if (card_->remaining <= 0.0f) {
      cardWatched_ = true;
      // Without autoClose the card stays open at zero until CloseCard is called. With it, the
      // finish event is queued before the delivery below and so fires in this same frame.
      if (settings_.autoClose)
        CloseCard();
    }
  }
  // Deliver what is due; callbacks queued by the handlers themselves wait for the next frame.
  std::vector<Pending> due;
  // Due callbacks are moved out before any runs, because a handler that calls Later appends to
  // pending_ and could invalidate the iterator.
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Tested before the subtraction, so a delay of 0.5 with frames of 0.25 reaches 0 on the second
    // pass and fires on the third.
    if (it->delay <= 0.0f) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      it->delay -= dt;
      ++it;
    }
  }
  for (auto& p : due)
    p.fire();
}

}  // namespace kavo
