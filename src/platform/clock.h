#pragma once

#include "platform/date_time.h"

namespace kavo {

// The wall clock: local and universal date and time. By default it follows the system clock
// and the system's time zone (daylight saving included). Tests set a fixed universal time and
// a fixed local offset, then move it forward or back by hand.
class Clock {
 public:
  // The current local time (kind Local).
  static DateTime Now();
  // The current universal time (kind Utc).
  static DateTime UtcNow();

  // Freezes the clock at the given instant with a fixed local offset (minutes east of
  // universal time, e.g. 180 for +03:00). A value of kind Local is read as local time at that
  // offset. The offset is limited to ±14 hours.
  static void SetForTests(DateTime utc, int utcOffsetMinutes);
  // Moves the clock by the given seconds (negative goes back). With the system clock this adds
  // a lasting shift on top of it.
  static void Advance(double seconds);
  // Back to the system clock and time zone, without shift.
  static void UseSystemClock();
  static bool IsSetForTests();

  // The local offset in force now, in minutes east of universal time.
  static int LocalOffsetMinutes();
  // The local offset in force at a universal instant.
  static int UtcOffsetMinutesAt(const DateTime& utc);
  // The local offset in force at a local date and time (ambiguous or skipped times around a
  // daylight-saving change take the system's choice).
  static int UtcOffsetMinutesForLocal(const DateTime& local);
};

}  // namespace kavo
