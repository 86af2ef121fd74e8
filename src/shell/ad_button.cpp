/*
 * Shows a group of objects once the ad service has an interstitial or a rewarded video to offer.
 * The first frame subscribes to both load events and sets the objects to the current readiness; a
 * later load switches them on, and destruction gives both subscriptions back.
 */
#include "shell/ad_button.h"

#include "platform/services/ad_service.h"

namespace kavo {

void AdButton::OnFirstFrame() {
  service_ = AdService::Current();
  bool ready = false;
  if (service_) {
    // The callbacks hold a handle instead of this, so a load event that arrives after the button
    // is gone finds null.
    Handle<AdButton> self(this);
    rewardedLoaded_ = service_->OnRewardedVideoLoaded.Subscribe([self] {
      if (AdButton* button = self.Get())
        button->EnableButton();
    });
    interstitialLoaded_ = service_->OnInterstitialLoaded.Subscribe([self] {
      if (AdButton* button = self.Get())
        button->EnableButton();
    });
    ready =
        service_->CanShow(AdService::kInterstitial) || service_->CanShow(AdService::kRewardedVideo);
  }
  for (const Handle<GameObject>& object : objcts)
    if (GameObject* o = object.Get())
      o->SetActive(ready);
}

void AdButton::OnDestroy() {
  // The service of this world may already be gone when the world itself shuts down.
  if (service_ && AdService::Current() == service_) {
    service_->OnRewardedVideoLoaded.Unsubscribe(rewardedLoaded_);
    service_->OnInterstitialLoaded.Unsubscribe(interstitialLoaded_);
  }
  service_ = nullptr;
}

void AdButton::EnableButton() {
  for (const Handle<GameObject>& object : objcts)
    if (GameObject* o = object.Get())
      o->SetActive(true);
}

}  // namespace kavo
