#pragma once

#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/time_span.h"
#include "platform/ui/text.h"

namespace kavo {

// Shows the time left until the next local midnight, recomputed every frame.
class EventTimer : public ComponentT<EventTimer> {
 public:
  Handle<Text> timerText;

  void OnFirstFrame() override { UpdateTimer(); }
  void OnFrame() override { UpdateTimer(); }

  // "HH:mm:ss" of a span: its hours (0 to 23, whole days are not shown), minutes and seconds.
  static std::string FormatTime(TimeSpan span);

 private:
  void UpdateTimer();
  static TimeSpan GetTimeUntilMidnight();
};

}  // namespace kavo
