#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"

namespace kavo {

// Schedules the week's reminders, one a day for the next seven days at hour:minute in the
// interface language, and again only once seven days have passed since the last scheduling
// (kept in the preference store, in universal time).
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

 private:
  void ScheduleWeeklyNotifications();
};

}  // namespace kavo
