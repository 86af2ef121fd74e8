#pragma once

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class Button;
class Canvas;
class GameObject;
class Image;
class SimulatedAdService;
class Text;

// The stand-in ad provider's pictures as interface content over everything: its banner, a dark
// strip along the bottom of the screen saying "Advertisement" with a small "Ad" badge, and its
// full-screen card with the kind of ad, the countdown (or that the reward is earned or the ad
// may close), what the ad is for, and a round close button in the upper-right corner. The words
// are the card texts the advertising front set for the placement, in the player's language
// (assets/texts/ads.json). The card covers the game and takes every press; the close button
// closes it. A card that closes by itself (a run without a window) is never shown, so it takes
// no press there.
//
// Sizes are screen pixels, laid out for a 540-pixel-wide window and scaled with the screen's
// shorter side. One lives across scenes.
class AdCard : public ComponentT<AdCard> {
 public:
  static constexpr int kSortingOrder = 31000;  // over the toasts, the reminders and the notice

  Handle<GameObject> banner;
  Handle<Text> bannerText;
  Handle<Text> bannerBadge;
  Handle<GameObject> card;
  Handle<Text> title;
  Handle<Text> countdown;
  Handle<Text> offer;
  Handle<Button> close;

  // The canvas as a root object kept across scene loads; the one already made when there is
  // one.
  static Handle<AdCard> Create();
  static AdCard* Current();

  void OnLateFrame() override;
  void OnDestroy() override;

 private:
  // Places every part for a screen of `width` x `height` pixels.
  void Place(int width, int height);
  void Write(const SimulatedAdService& ads);

  Handle<Canvas> canvas_;
  Handle<GameObject> bannerLine_;
  Handle<GameObject> panel_;
  int placedWidth_ = 0, placedHeight_ = 0;
};

}  // namespace kavo
