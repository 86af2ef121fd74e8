/*
 * Keeps a short queue of reminder texts and mirrors it onto strips built once by Create. Show
 * feeds the queue, called directly or by ShowDue for what the notification service reports.
 * OnFrame ages the queue, drops finished reminders from its front, polls the service and lets
 * Write redraw. A reminder's place in the queue is its strip's index, so when the front one
 * leaves, the others move up a strip.
 */
#include "shell/reminder_toasts.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/services/file_notification_service.h"
#include "platform/time.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

// Over every scene canvas, the game's own toast and the save notice.
constexpr int kSortingOrder = 29500;
// Canvas units (1080 across the screen's shorter side).
constexpr float kHeight = 152.0f;
// Used above the first strip, between strips and at both sides.
constexpr float kGap = 20.0f;
constexpr float kBackgroundAlpha = 0.96f;
const glm::vec4 kBackground{0.98f, 0.98f, 0.97f, kBackgroundAlpha};
const glm::vec4 kAccent{0.22f, 0.58f, 0.95f, 1.0f};
const glm::vec4 kTitleColor{0.1f, 0.1f, 0.12f, 1.0f};
const glm::vec4 kTextColor{0.25f, 0.25f, 0.28f, 1.0f};

// Stretches a label across its parent, 56 units narrower and shifted right by 8. That leaves 36
// units on the left, clear of the 12-unit accent bar, and 20 on the right.
Handle<Text> Label(GameObject& parent, const std::string& name, glm::vec2 anchorMin,
                   glm::vec2 anchorMax, float fontSize, TextAnchor alignment, glm::vec4 color) {
  auto object = GameObject::Create(name, &parent);
  object->AddComponent<RectTransform>()->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {8.0f, 0.0f},
                                             {-56.0f, 0.0f});
  auto text = object->AddComponent<Text>();
  text->fontSize = fontSize;
  text->alignment = alignment;
  text->color = color;
  text->raycastTarget = false;
  return text;
}

}  // namespace

Handle<ReminderToasts> ReminderToasts::Create() {
  if (ReminderToasts* existing = Current())
    return Handle<ReminderToasts>(existing);
  auto root = GameObject::Create("ReminderToasts");
  // Stays inactive until the strips are complete, so the canvas is never active half built.
  root->SetActive(false);
  GameObject::KeepAcrossLoads(root.Get());
  auto canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto toasts = root->AddComponent<ReminderToasts>();
  for (std::size_t i = 0; i < kMaxShown; ++i) {
    Strip& strip = toasts->strips[i];
    auto panel = GameObject::Create("Reminder", root.Get());
    // Hangs from the top edge, each strip 172 units below the last: offsets -20, -192 and -364.
    // The width is the canvas less 40.
    panel->AddComponent<RectTransform>()->Set(
        {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
        {0.0f, -kGap - static_cast<float>(i) * (kHeight + kGap)}, {-2.0f * kGap, kHeight});
    strip.background = panel->AddComponent<Image>();
    strip.background->color = kBackground;
    // Neither the images nor the labels catch touches, so the game beneath a strip stays usable.
    strip.background->raycastTarget = false;
    auto accent = GameObject::Create("Accent", panel.Get());
    accent->AddComponent<RectTransform>()->Set({0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0, 0},
                                               {12.0f, 0.0f});
    strip.accent = accent->AddComponent<Image>();
    strip.accent->color = kAccent;
    strip.accent->raycastTarget = false;
    strip.title = Label(*panel, "Title", {0.0f, 0.5f}, {1.0f, 0.95f}, 40.0f, TextAnchor::LowerLeft,
                        kTitleColor);
    strip.title->fontStyle = FontStyle::Bold;
    strip.text = Label(*panel, "Text", {0.0f, 0.08f}, {1.0f, 0.5f}, 34.0f, TextAnchor::UpperLeft,
                       kTextColor);
    strip.panel = panel;
    panel->SetActive(false);
  }
  root->SetActive(true);
  return toasts;
}

ReminderToasts* ReminderToasts::Current() {
  GameSession* session = GameSession::CurrentOrNull();
  return session ? session->shell.reminderToasts.Get() : nullptr;
}

void ReminderToasts::Show(const std::string& title, const std::string& text) {
  // The week's reminders share a few texts: several falling due at once (the clock jumped, the
  // game stayed open overnight) show as one strip, its time started again, not as copies.
  const auto same = std::find_if(shown_.begin(), shown_.end(), [&](const Shown& s) {
    return s.title == title && s.text == text;
  });
  if (same != shown_.end()) {
    same->remaining = kShowSeconds;
    Write();
    return;
  }
  shown_.push_back({title, text, kShowSeconds});
  // Several reminders can arrive in one poll. With five different texts the first two are dropped
  // before they are ever drawn.
  while (shown_.size() > kMaxShown)
    shown_.pop_front();
  Log::Info("[Reminders] shown: " + title);
  Write();
}

void ReminderToasts::ShowDue(std::chrono::local_seconds now) {
  auto service = World::Current().GetSystem<NotificationService>();
  // With no service, or one of another kind, the cast gives null and there is nothing to ask.
  auto* file = dynamic_cast<FileNotificationService*>(service.get());
  if (!file)
    return;
  for (const LocalNotification& n : file->TakeDue(now))
    Show(n.title, n.text);
}

// Redraws every strip from the queue, hiding those beyond its end. Parts whose handles have
// emptied are skipped.
void ReminderToasts::Write() {
  for (std::size_t i = 0; i < strips.size(); ++i) {
    Strip& strip = strips[i];
    GameObject* panel = strip.panel.Get();
    if (!panel)
      continue;
    if (i >= shown_.size()) {
      panel->SetActive(false);
      continue;
    }
    const Shown& shown = shown_[i];
    // Opaque until the last half second, then falling to zero: 4 s left gives 8, clamped to 1,
    // while 0.25 s gives 0.5 and a background alpha of 0.48.
    const float alpha = std::clamp(shown.remaining / kFadeSeconds, 0.0f, 1.0f);
    if (Image* image = strip.background.Get())
      image->color.a = kBackgroundAlpha * alpha;
    if (Image* image = strip.accent.Get())
      image->color.a = alpha;
    if (Text* title = strip.title.Get()) {
      title->text = shown.title;
      title->color.a = alpha;
    }
    if (Text* text = strip.text.Get()) {
      text->text = shown.text;
      text->color.a = alpha;
    }
    // Shown only after its texts and alpha are set, so a reused strip does not appear with its
    // former reminder.
    panel->SetActive(true);
  }
}

void ReminderToasts::OnCreate() {
  GameSession::Current().shell.reminderToasts = Handle<ReminderToasts>(this);
}

void ReminderToasts::OnFrame() {
  // Taken before ageing, so the frame that empties the queue still reaches Write and hides the
  // last strip. Frames that begin and end empty skip the redraw.
  const bool had = !shown_.empty();
  // Unscaled time keeps strips running out while the game is paused or slowed. Ageing comes before
  // the poll, so a new reminder starts with its full time.
  for (Shown& shown : shown_)
    shown.remaining -= Time::UnscaledDeltaTime();
  while (!shown_.empty() && shown_.front().remaining <= 0.0f)
    shown_.pop_front();
  const double now = Time::RealTimeSinceStartExact();
  if (now >= nextPoll_) {
    // Counted from now rather than from the missed moment, so a long stall leads to one poll, not
    // a burst. Starting at 0, nextPoll_ lets the first frame poll.
    nextPoll_ = now + kPollSeconds;
    // Turns the local clock's ticks into whole seconds since the Unix epoch, dropping the
    // fraction. The result stays local time, as ShowDue expects.
    const DateTime local = Clock::Now();
    ShowDue(std::chrono::local_seconds{std::chrono::seconds{
        (local.Ticks() - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond}});
  }
  if (had || !shown_.empty())
    Write();
}

void ReminderToasts::OnDestroy() {
  Handle<ReminderToasts>& live = GameSession::Current().shell.reminderToasts;
  // Clears the registration only if it is still this object's, so another instance registered
  // since stays reachable.
  if (live.Get() == this)
    live = Handle<ReminderToasts>();
}

}  // namespace kavo
