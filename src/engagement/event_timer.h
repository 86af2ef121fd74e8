#pragma once

#include <string>

#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/object.h"
#include "platform/time_span.h"
#include "platform/ui/text.h"

namespace kavo {

// Shows the time left until the next local midnight, recomputed every frame, and at once when
// its view is shown.
class EventTimer : public ComponentT<EventTimer> {
 public:
  Handle<Text> timerText;

  void OnEnable() override { UpdateTimer(); }
  void OnFirstFrame() override { UpdateTimer(); }
  void OnFrame() override { UpdateTimer(); }

  // "HH:mm:ss" of a span: its hours (0 to 23, whole days are not shown), minutes and seconds.
  static std::string FormatTime(TimeSpan span);
  // The real time from now until a local date and time, by the time zone's rules: on a day
  // when the clocks go forward or back an hour the day is 23 or 25 hours long.
  static TimeSpan RealTimeUntil(const DateTime& local);

 private:
  void UpdateTimer();
  static TimeSpan GetTimeUntilMidnight();
};

}  // namespace kavo
