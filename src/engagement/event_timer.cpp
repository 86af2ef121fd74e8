/*
 * Works out the span to the next local midnight from the clock and writes it as text, keeping
 * nothing between calls.
 */
#include "engagement/event_timer.h"

#include <cstdio>

#include "platform/clock.h"

namespace kavo {

TimeSpan EventTimer::GetTimeUntilMidnight() {
  const DateTime now = Clock::Now();
  // At 23:59:58 this gives two seconds; at exactly midnight it gives a whole day, which FormatTime
  // shows as 00:00:00.
  return now.Date().AddDays(1) - now;
}

std::string EventTimer::FormatTime(TimeSpan span) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", span.Hours(), span.Minutes(), span.Seconds());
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
