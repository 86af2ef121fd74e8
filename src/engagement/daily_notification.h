#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace kavo {

// Schedules the week's reminders, one a day for the next seven days at hour:minute in the
// interface language, and again only once seven days have passed since the last scheduling
// (kept in the preference store, in universal time; a time after now, left by a clock that
// went forward and back, counts as no scheduling). While enabled it follows the interface
// language: the reminders still pending take the new language's texts.
class DailyNotification : public ComponentT<DailyNotification> {
 public:
  // Per interface language; a language past the end of either list uses their last common
  // entry.
  std::vector<std::string> notificationTitle{"Название", "Title"};
  std::vector<std::string> notificationText{"Описание", "Description"};
  std::int32_t hour = 17;
  std::int32_t minute = 0;
  std::string prefsNotificationKey = "LastWeeklySchedule";

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }

  // The pending reminders of this component (any language's title and text) get the texts of
  // the interface language; other notifications are left as they are.
  void RetextPendingReminders();

 private:
  void ScheduleWeeklyNotifications();
  // The index of the interface language's entry, or -1 when there are no texts.
  std::int64_t LanguageEntry() const;

  SubscriptionId languageSubscription_ = 0;
};

}  // namespace kavo
