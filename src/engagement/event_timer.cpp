#include "engagement/event_timer.h"

#include <cstdio>

#include "platform/clock.h"

namespace kavo {

TimeSpan EventTimer::RealTimeUntil(const DateTime& local) {
  return Clock::UniversalOfLocal(local) - Clock::UtcNow();
}

TimeSpan EventTimer::GetTimeUntilMidnight() {
  return RealTimeUntil(Clock::Now().Date().AddDays(1));
}

std::string EventTimer::FormatTime(TimeSpan span) {
  // The day the clocks go back lasts 25 hours: in its first hour more than 24 hours are left,
  // and they show as such. A longer span (a target left behind by a clock set back) shows only
  // its hours within the day.
  const double seconds = span.TotalSeconds();
  const int hours =
      seconds >= 24 * 3600.0 && seconds < 25 * 3600.0 ? 24 + span.Hours() : span.Hours();
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, span.Minutes(), span.Seconds());
  return text;
}

void EventTimer::UpdateTimer() {
  TimeSpan span = GetTimeUntilMidnight();
  if (span.Ticks() <= 0)
    span = GetTimeUntilMidnight();
  if (Text* text = timerText.Get())
    text->text = FormatTime(span);
}

}  // namespace kavo
