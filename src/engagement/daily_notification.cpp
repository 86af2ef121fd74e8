/*
 * Keeps seven daily reminders queued and their wording in step with the interface language.
 * Enabling asks for permission, queues the week unless the time stamp in the preference store is
 * less than seven days old, then subscribes to language changes. Each language change rewrites the
 * pending reminders through the platform's notification service. Queuing and rewriting both take
 * their texts from the index LanguageEntry gives, so they agree on the wording for a language.
 */
#include "engagement/daily_notification.h"
#include "profile/game_session.h"

#include <algorithm>

#include "engagement/notification_manager.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/services/notification_service.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {

void DailyNotification::OnEnable() {
  NotificationManager::RequestPermission();
  ScheduleWeeklyNotifications();
  Handle<DailyNotification> self(this);
  // Dropping the previous id first means that enabling twice without a disable in between still
  // leaves one subscription.
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(languageSubscription_);
  languageSubscription_ = GameSession::Current().shell.OnLanguageChanged.Subscribe([self] {
    // The callback holds a handle instead of `this` and checks it, so a language change that
    // arrives after the component is gone does nothing.
    if (DailyNotification* reminders = self.Get())
      reminders->RetextPendingReminders();
  });
}

void DailyNotification::OnDisable() {
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(languageSubscription_);
  // OnDestroy runs this method again; clearing the id keeps that second pass from releasing an old
  // one.
  languageSubscription_ = 0;
}

std::int64_t DailyNotification::LanguageEntry() const {
  const std::size_t common = std::min(notificationTitle.size(), notificationText.size());
  if (common == 0)
    return -1;
  // With two common entries, language 5 gives 1 and language -3 gives 0. The early return above
  // keeps the upper bound from falling below the lower one, which std::clamp requires.
  return std::clamp(static_cast<std::int64_t>(GameSession::Current().options.Language),
                    std::int64_t{0}, static_cast<std::int64_t>(common) - 1);
}

void DailyNotification::RetextPendingReminders() {
  NotificationService* service = NotificationService::Current();
  const std::int64_t entry = LanguageEntry();
  if (!service || entry < 0)
    return;
  const auto i = static_cast<std::size_t>(entry);
  const std::size_t common = std::min(notificationTitle.size(), notificationText.size());
  // A notification counts as ours only when title and text match at the same index; the title of
  // one language with the text of another does not.
  auto ours = [&](const LocalNotification& n) {
    for (std::size_t k = 0; k < common; ++k)
      if (n.title == notificationTitle[k] && n.text == notificationText[k])
        return true;
    return false;
  };
  std::vector<ScheduledNotification> pending = service->Scheduled();
  // Reminders already in the right language leave the queue untouched, so the cancelling below
  // happens only when at least one text changes.
  bool stale = false;
  for (const ScheduledNotification& s : pending)
    stale = stale || (ours(s.notification) && (s.notification.title != notificationTitle[i] ||
                                               s.notification.text != notificationText[i]));
  if (!stale)
    return;
  // The service cancels all or nothing: everything pending is scheduled again, ours in the
  // new language, at the same times.
  service->CancelAllScheduled();
  int retexted = 0;
  for (ScheduledNotification& s : pending) {
    if (ours(s.notification)) {
      s.notification.title = notificationTitle[i];
      s.notification.text = notificationText[i];
      ++retexted;
    }
    service->Schedule(s.notification);
  }
  Log::Info("Напоминания переведены на язык " +
            std::to_string(GameSession::Current().options.Language) + ": " +
            std::to_string(retexted));
}

void DailyNotification::ScheduleWeeklyNotifications() {
  const std::string stored = PreferenceStore::GetString(prefsNotificationKey, "");
  DateTime last;
  if (!stored.empty() && ParseRoundTrip(stored, last)) {
    // Both times are universal, so a change of time zone does not alter the span: 6.9 days returns
    // here, exactly 7.0 schedules again.
    const double days = (Clock::UtcNow() - ToUniversal(last)).TotalDays();
    // A scheduling "later than now" is one the clock was set back past: it counts as none, or
    // the reminders would stay silent until the clock caught up with it.
    if (days >= 0.0 && days < 7.0) {
      Log::Info("Уведомления на неделю уже запланированы");
      return;
    }
    if (days < 0.0)
      Log::Warning("⚠️ Напоминания запланированы в " + stored +
                   ", позже текущего времени: планируем заново");
  }
  // Nothing can be scheduled: the week stays unscheduled, so a later start tries again.
  if (!NotificationManager::Available())
    return;
  const std::int64_t entry = LanguageEntry();
  if (entry < 0) {
    Log::Warning(
        "⚠️ Нет текстов напоминаний, ничего не "
        "запланировано");
    return;
  }
  const auto i = static_cast<std::size_t>(entry);
  const std::string& title = notificationTitle[i];
  const std::string& message = notificationText[i];
  const DateTime today = Clock::Now().Date();
  // Counting starts at tomorrow: with the default hour, a run on the 10th sets 17:00 on the 11th
  // to the 17th. The next run, on the 17th at the earliest, starts with the 18th and so does not
  // double the last reminder.
  for (int d = 1; d <= 7; ++d) {
    const DateTime fire = today.AddDays(d).AddHours(hour).AddMinutes(minute);
    NotificationManager::ScheduleNotification(title, message, fire, false);
  }
  PreferenceStore::SetString(prefsNotificationKey, FormatRoundTrip(Clock::UtcNow()));
  PreferenceStore::Save();
  Log::Info("Уведомления на 7 дней вперед успешно поставлены");
}

}  // namespace kavo
