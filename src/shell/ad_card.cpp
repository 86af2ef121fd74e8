/*
 * Builds and drives the simulated ad service's banner and full-screen card out of ordinary
 * interface objects. Create makes the whole tree once and records it in the session, where Current
 * finds it again. In each late frame the service's state is read, the layout is redone if the
 * screen size has changed, the words are written, and the banner and card are switched on or off.
 * The service owns the ad's state: the close button calls the service, and the card disappears
 * when a later frame sees that the ad is gone.
 */
#include "shell/ad_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/frame_activity.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/rect.h"
#include "platform/services/simulated_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

const glm::vec4 kBannerColor{0.12f, 0.13f, 0.16f, 0.96f};
const glm::vec4 kBannerLineColor{1.0f, 1.0f, 1.0f, 0.15f};
const glm::vec4 kBannerTextColor{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kBadgeColor{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kBackdropColor{0.05f, 0.06f, 0.09f, 0.97f};
const glm::vec4 kPanelColor{0.2f, 0.24f, 0.34f, 1.0f};
const glm::vec4 kCountdownColor{1.0f, 1.0f, 1.0f, 0.85f};
const glm::vec4 kOfferColor{1.0f, 1.0f, 1.0f, 0.7f};
const glm::vec4 kCloseColor{1.0f, 1.0f, 1.0f, 0.9f};
const glm::vec4 kCrossColor{0.1f, 0.1f, 0.12f, 1.0f};

// An element placed by its lower-left corner in its parent's pixels (see Place).
GameObject& Part(const std::string& name, GameObject& parent) {
  auto object = GameObject::Create(name, &parent);
  // The last pair is the size, so a new part is empty until Put gives it a rectangle.
  object->AddComponent<RectTransform>()->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
  return *object;
}

// Only the card's backdrop is created with catchesPointer set. The banner, its line, the panel and
// the close button's spot do not take presses themselves.
Handle<Image> Fill(GameObject& object, glm::vec4 color, bool catchesPointer) {
  auto image = object.AddComponent<Image>();
  image->color = color;
  image->raycastTarget = catchesPointer;
  return image;
}

Handle<Text> Label(GameObject& parent, const std::string& name, glm::vec4 color,
                   TextAnchor alignment, bool bold) {
  auto text = Part(name, parent).AddComponent<Text>();
  text->color = color;
  text->alignment = alignment;
  text->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  text->raycastTarget = false;
  return text;
}

void Put(GameObject* object, const Rect& r) {
  if (object)
    if (auto rt = object->GetComponent<RectTransform>())
      rt->Set({0, 0}, {0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
}

void SetText(Text* text, const std::string& value) {
  // Write runs in every frame that shows an ad, so the text is assigned only when it differs.
  if (text && text->text != value)
    text->text = value;
}

void SetActive(GameObject* object, bool active) {
  if (object && object->ActiveSelf() != active)
    object->SetActive(active);
}

}  // namespace

Handle<AdCard> AdCard::Create() {
  if (AdCard* existing = Current())
    return Handle<AdCard>(existing);
  auto root = GameObject::Create("AdCard");
  // The root stays inactive while the tree is built and is switched on at the end, once the
  // handles are filled in.
  root->SetActive(false);
  GameObject::KeepAcrossLoads(root.Get());
  auto canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto ad = root->AddComponent<AdCard>();
  ad->canvas_ = canvas;
  GameSession::Current().shell.ads.card = ad;

  GameObject& banner = Part("Banner", *root);
  Fill(banner, kBannerColor, false);
  GameObject& line = Part("Line", banner);
  Fill(line, kBannerLineColor, false);
  ad->bannerText = Label(banner, "Text", kBannerTextColor, TextAnchor::MiddleCenter, false);
  ad->bannerBadge = Label(banner, "Badge", kBadgeColor, TextAnchor::MiddleLeft, true);
  ad->banner = Handle<GameObject>(&banner);
  ad->bannerLine_ = Handle<GameObject>(&line);
  banner.SetActive(false);

  // The card covers the screen and catches every press that its close button does not take.
  GameObject& card = Part("Card", *root);
  Fill(card, kBackdropColor, true);
  GameObject& panel = Part("Panel", card);
  Fill(panel, kPanelColor, false);
  ad->title = Label(card, "Title", glm::vec4(1.0f), TextAnchor::MiddleCenter, true);
  ad->countdown = Label(card, "Countdown", kCountdownColor, TextAnchor::MiddleCenter, false);
  ad->offer = Label(card, "Offer", kOfferColor, TextAnchor::MiddleCenter, false);
  GameObject& close = Part("Close", card);
  ad->close = close.AddComponent<Button>();
  // The service is looked up at each press instead of being captured, so the listener holds no
  // pointer that could outlive it. If the current service is of another kind, the cast gives null
  // and the press does nothing.
  ad->close->AddListener([] {
    if (auto* ads = dynamic_cast<SimulatedAdService*>(AdService::Current()))
      ads->CloseCard();
  });
  GameObject& spot = Part("Spot", close);
  Fill(spot, kCloseColor, false)->sprite = DrawListWriter::RoundSpot();
  Label(close, "Cross", kCrossColor, TextAnchor::MiddleCenter, true)->text = "×";
  ad->card = Handle<GameObject>(&card);
  ad->panel_ = Handle<GameObject>(&panel);
  card.SetActive(false);

  root->SetActive(true);
  return ad;
}

AdCard* AdCard::Current() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->shell.ads.card.Get() : nullptr;
}

void AdCard::OnDestroy() {
  Handle<AdCard>& live = GameSession::Current().shell.ads.card;
  // The session's entry is cleared only if it still refers to this card, so destroying an old card
  // cannot unregister a newer one.
  if (live.Get() == this)
    live = Handle<AdCard>();
}

void AdCard::OnLateFrame() {
  // With no service, or one that is not the simulated one, this is null and both the banner and
  // the card are hidden below.
  auto* ads = dynamic_cast<SimulatedAdService*>(AdService::Current());
  const bool bannerShown = ads && ads->BannerVisible();
  // A card the player closes is on screen; one that closes by itself is not drawn anywhere.
  const bool cardShown = ads && ads->CurrentCard() && !ads->settings().autoClose;
  if (bannerShown || cardShown) {
    const int width = std::max(1, Input::ScreenWidth());
    const int height = std::max(1, Input::ScreenHeight());
    // The stored size starts at 0 and the measured one is at least 1, so the first frame that
    // shows an ad always does the layout. Banner and card are placed together, so a switch between
    // them needs no new layout.
    if (width != placedWidth_ || height != placedHeight_)
      Place(width, height);
    Write(*ads);
  }
  // Activation comes after placing and writing, so a part never appears with an old layout or old
  // words.
  SetActive(banner.Get(), bannerShown);
  SetActive(card.Get(), cardShown);
  // The countdown runs by itself: the window keeps drawing while the card is up.
  if (cardShown)
    FrameActivity::Note();
}

void AdCard::Place(int width, int height) {
  placedWidth_ = width;
  placedHeight_ = height;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // One canvas unit is one screen pixel.
  if (Canvas* c = canvas_.Get())
    c->referenceResolution = {w, h};
  // The shorter side sets the scale, so turning the screen keeps the sizes. Both 1080x1920 and
  // 1920x1080 give a unit of 2, hence a banner 112 pixels high with text of size 40.
  const float unit = std::min(w, h) / 540.0f;
  auto setSize = [](Text* text, float size) {
    if (text)
      text->fontSize = size;
  };

  const float bh = std::round(56.0f * unit);
  // Never thinner than one pixel: at a unit of 0.5 the line would otherwise be half a pixel.
  const float line = std::max(1.0f, unit);
  Put(banner.Get(), {0, 0, w, bh});
  Put(bannerLine_.Get(), {0, bh - line, w, line});
  Put(bannerText ? &bannerText->gameObject() : nullptr, {12 * unit, 0, w - 24 * unit, bh});
  setSize(bannerText.Get(), 20 * unit);
  Put(bannerBadge ? &bannerBadge->gameObject() : nullptr, {8 * unit, 0, w, bh});
  setSize(bannerBadge.Get(), 14 * unit);

  // Positions count from the lower-left corner. Within the panel the offer takes the lowest fifth,
  // the countdown the part from 20 to 50 percent of the height, and the title the part from 55 to
  // 85 percent, so the three rows do not overlap.
  const Rect panel{w * 0.08f, h * 0.3f, w * 0.84f, h * 0.4f};
  Put(card.Get(), {0, 0, w, h});
  Put(panel_.Get(), panel);
  Put(title ? &title->gameObject() : nullptr,
      {panel.x, panel.y + panel.height * 0.55f, panel.width, panel.height * 0.3f});
  setSize(title.Get(), 34 * unit);
  Put(countdown ? &countdown->gameObject() : nullptr,
      {panel.x, panel.y + panel.height * 0.2f, panel.width, panel.height * 0.3f});
  setSize(countdown.Get(), 24 * unit);
  Put(offer ? &offer->gameObject() : nullptr, {panel.x, panel.y, panel.width, panel.height * 0.2f});
  setSize(offer.Get(), 18 * unit);

  const float s = 64.0f * unit;
  if (Button* button = close.Get()) {
    GameObject& c = button->gameObject();
    // The button sits 16 units from the top and right edges. On a 1080x1920 screen it is 128
    // pixels wide and starts at x = 1080 - 128 - 32 = 920 and y = 1760.
    Put(&c, {w - s - 16 * unit, h - s - 16 * unit, s, s});
    for (int i = 0; i < c.ChildCount(); ++i)
      if (GameObject* child = c.Child(i)) {
        // The round spot and the cross both fill the button; only the child with a Text component
        // gets a font size.
        Put(child, {0, 0, s, s});
        if (auto cross = child->GetComponent<Text>())
          cross->fontSize = 44 * unit;
      }
  }
}

void AdCard::Write(const SimulatedAdService& ads) {
  const AdService::CardTexts& texts = ads.GetCardTexts();
  SetText(bannerText.Get(), texts.advertisement);
  SetText(bannerBadge.Get(), texts.badge);
  const auto& shown = ads.CurrentCard();
  // With just the banner up there is no current card, and the card's texts keep their last values.
  if (!shown)
    return;
  const bool rewarded = shown->adType == AdService::kRewardedVideo;
  SetText(title.Get(), rewarded ? texts.rewardedVideo : texts.advertisement);
  std::string line;
  // Rounding up shows 4.2 remaining seconds as 5 and 0.1 as 1, so the closing or reward text
  // appears only when no time is left.
  const int seconds = static_cast<int>(std::ceil(std::max(0.0f, shown->remaining)));
  if (seconds > 0) {
    line = rewarded ? texts.rewardIn : texts.closesIn;
    // Only the first "{0}" is replaced, so "Closes in {0}" becomes "Closes in 5". A text without
    // the marker is shown unchanged.
    if (const std::size_t at = line.find("{0}"); at != std::string::npos)
      line.replace(at, 3, std::to_string(seconds));
  } else {
    line = rewarded ? texts.rewardEarned : texts.mayClose;
  }
  SetText(countdown.Get(), line);
  // What the ad is for, in the player's words; the placement's own name is no text for them.
  SetText(offer.Get(), texts.offer);
}

}  // namespace kavo
