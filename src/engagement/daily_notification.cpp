/*
 * Asks for permission on enabling and then queues one reminder for each of the next seven days.
 * The time of the last scheduling is kept in the preference store, so enabling again within seven
 * days queues nothing more.
 */
#include "engagement/daily_notification.h"

#include <algorithm>

#include "engagement/notification_manager.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "shell/options.h"

namespace kavo {

void DailyNotification::OnEnable() {
  NotificationManager::RequestPermission();
  ScheduleWeeklyNotifications();
}

void DailyNotification::ScheduleWeeklyNotifications() {
  const std::string stored = PreferenceStore::GetString(prefsNotificationKey, "");
  // An empty or unreadable stamp counts as never scheduled.
  DateTime last;
  if (!stored.empty() && ParseRoundTrip(stored, last) &&
      (Clock::UtcNow() - ToUniversal(last)).TotalDays() < 7.0) {
    Log::Info("Уведомления на неделю уже запланированы");
    return;
  }
  // Nothing can be scheduled: the week stays unscheduled, so a later start tries again.
  if (!NotificationManager::Available())
    return;
  const std::size_t common = std::min(notificationTitle.size(), notificationText.size());
  if (common == 0) {
    Log::Warning(
        "⚠️ Нет текстов напоминаний, ничего не "
        "запланировано");
    return;
  }
  // A language without its own text takes the last pair: with three pairs, Language 5 gives index
  // 2. The zero check above must come first, since clamp needs an upper bound not below the lower.
  const auto i =
      static_cast<std::size_t>(std::clamp(static_cast<std::int64_t>(Options::Language),
                                          std::int64_t{0}, static_cast<std::int64_t>(common) - 1));
  const std::string& title = notificationTitle[i];
  const std::string& message = notificationText[i];
  const DateTime today = Clock::Now().Date();
  for (int d = 1; d <= 7; ++d) {
    // Day 1 is tomorrow, so nothing fires today.
    const DateTime fire = today.AddDays(d).AddHours(hour).AddMinutes(minute);
    NotificationManager::ScheduleNotification(title, message, fire, false);
  }
  // Stamped after the loop, in UTC to match the comparison above.
  PreferenceStore::SetString(prefsNotificationKey, FormatRoundTrip(Clock::UtcNow()));
  PreferenceStore::Save();
  Log::Info("Уведомления на 7 дней вперед успешно поставлены");
}

}  // namespace kavo
