/*
 * Finds the running world's notification service and converts local times to and from a fixed
 * 19-character text. ParseLocal reads back what FormatLocal writes for years 0 to 9999.
 */
#include "platform/services/notification_service.h"

#include <cstdio>

#include "platform/world.h"

namespace kavo {

NotificationService* NotificationService::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<NotificationService>().get() : nullptr;
}

std::string NotificationService::FormatLocal(std::chrono::local_seconds t) {
  using namespace std::chrono;
  // Rounds towards the past, so the time of day is never negative: one second before the epoch
  // gives the previous day and 23:59:59.
  auto day = floor<days>(t);
  year_month_day ymd{day};
  hh_mm_ss<seconds> hms{t - day};
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()));
  return buf;
}

bool NotificationService::ParseLocal(const std::string& text, std::chrono::local_seconds& out) {
  using namespace std::chrono;
  int y, mo, d, h, mi, s;
  char tail;
  // Leftover text would fill `tail` and make the count 7; a missing digit makes the length 18.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
      s > 59)
    return false;
  year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
  // Catches days the month lacks, such as 30 February, before `out` is touched.
  if (!ymd.ok())
    return false;
  out = local_days{ymd} + hours{h} + minutes{mi} + seconds{s};
  return true;
}

}  // namespace kavo
