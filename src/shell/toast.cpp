/*
 * Shows one timed message at a time on a panel with a label. Both Show overloads find the
 * session's toast through Current and hand the texts to Open, which starts the countdown
 * remaining_; OnFrame runs it down, and Write turns it into alpha and keeps the label in the
 * current language. A positive remaining_ is what counts as showing. OnCreate puts the toast into
 * the session's shell state, where Current looks for it, and OnDestroy takes it out.
 */
#include "shell/toast.h"
#include "profile/game_session.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/options.h"
#include "shell/rounded_shape.h"

namespace kavo {
namespace {

// Over the scene's own canvases, under the save notice.
constexpr int kSortingOrder = 29000;
constexpr float kBackgroundAlpha = 0.95f;

// An index out of range or an empty translation gives the first text.
const std::string& Pick(const Toast::Texts& texts, int language) {
  const std::string& chosen = language >= 0 && language < static_cast<int>(texts.size())
                                  ? texts[static_cast<std::size_t>(language)]
                                  : texts[0];
  return chosen.empty() ? texts[0] : chosen;
}

}  // namespace

Handle<Toast> Toast::Create(std::map<std::string, Texts> messages) {
  auto root = GameObject::Create("Toast");
  root->SetActive(false);
  auto canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto panelObject = GameObject::Create("Toast Panel", root.Get());
  auto panelRect = panelObject->AddComponent<RectTransform>();
  // Below the menu's header and the build scene's counters, centred.
  panelRect->Set({0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -250.0f}, {960.0f, 120.0f});
  auto image = panelObject->AddComponent<Image>();
  image->color = {0.12f, 0.13f, 0.18f, kBackgroundAlpha};
  image->raycastTarget = false;
  panelObject->AddComponent<RoundedShape>()->radius = 40.0f;
  auto labelObject = GameObject::Create("Toast Text", panelObject.Get());
  auto labelRect = labelObject->AddComponent<RectTransform>();
  labelRect->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-48.0f, 0.0f});
  auto text = labelObject->AddComponent<Text>();
  text->fontSize = 38.0f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  text->raycastTarget = false;
  panelObject->SetActive(false);

  auto toast = root->AddComponent<Toast>();
  toast->messages = std::move(messages);
  toast->panel = panelObject;
  toast->background = image;
  toast->label = text;
  // Switched on last, when the messages and handles are in place.
  root->SetActive(true);
  return toast;
}

Toast* Toast::Current() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->shell.toast.Get() : nullptr;
}

bool Toast::Show(const std::string& key) {
  Toast* toast = Current();
  if (!toast) {
    Log::Info("[Toast] no toast in this scene for the message \"" + key + "\"");
    return false;
  }
  auto it = toast->messages.find(key);
  if (it == toast->messages.end()) {
    Log::Warning("[Toast] no text for the message \"" + key + "\"");
    return false;
  }
  toast->Open(key, it->second);
  return true;
}

bool Toast::Show(const Texts& texts) {
  Toast* toast = Current();
  if (!toast) {
    Log::Info("[Toast] no toast in this scene for the message \"" + texts[0] + "\"");
    return false;
  }
  toast->Open("", texts);
  return true;
}

std::string Toast::ShownText() const {
  return Showing() ? Pick(shown_, GameSession::Current().options.Language) : std::string();
}

void Toast::Open(const std::string& key, const Texts& texts) {
  shownKey_ = key;
  shown_ = texts;
  // Never shorter than the fade, so a message starts fully opaque even if showSeconds is 0.
  remaining_ = std::max(showSeconds, kFadeSeconds);
  // No valid index equals -1, so Write sets the new text even though the language has not changed.
  language_ = -1;
  Write();
  if (GameObject* object = panel.Get())
    object->SetActive(true);
  Log::Info("[Toast] shown: " + Pick(texts, 0));
}

void Toast::Write() {
  // Stays 1 until the last 0.3 seconds: with 2.5 left the ratio is clamped, with 0.15 left it is
  // 0.5, giving the label 0.5 and the background 0.95 * 0.5 = 0.475.
  const float alpha = std::clamp(remaining_ / kFadeSeconds, 0.0f, 1.0f);
  if (Text* text = label.Get()) {
    // Also catches a language switched while the message is up.
    if (language_ != GameSession::Current().options.Language)
      text->text = Pick(shown_, GameSession::Current().options.Language);
    text->color.a = alpha;
  }
  if (Image* image = background.Get())
    image->color.a = kBackgroundAlpha * alpha;
  language_ = GameSession::Current().options.Language;
}

void Toast::OnCreate() {
  GameSession::Current().shell.toast = Handle<Toast>(this);
}

void Toast::OnFrame() {
  if (remaining_ <= 0.0f)
    return;
  remaining_ -= Time::UnscaledDeltaTime();
  if (remaining_ > 0.0f) {
    Write();
    return;
  }
  // shown_ keeps the old texts, but ShownText returns an empty string once the countdown is 0.
  remaining_ = 0.0f;
  shownKey_.clear();
  if (GameObject* object = panel.Get())
    object->SetActive(false);
}

void Toast::OnDestroy() {
  Handle<Toast>& live = GameSession::Current().shell.toast;
  // A toast created later may already hold the slot; only this one's own handle is cleared.
  if (live.Get() == this)
    live = Handle<Toast>();
}

}  // namespace kavo
