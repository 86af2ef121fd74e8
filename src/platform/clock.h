#pragma once

#include <optional>
#include <string>

#include "platform/date_time.h"

namespace kavo {

// The wall clock: local and universal date and time. By default it follows the system clock
// and the system's time zone (daylight saving included). Tests set a fixed universal time and
// a fixed local offset, or a time in the zone whose offset follows the zone's rules, then move
// it forward or back by hand. A clock started at a given time (`kavo --clock`) runs on with the
// frames.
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
  // Freezes the clock at the given instant in the time zone (the system's, or the one
  // UseTimeZoneForTests chose): the local offset follows the zone's rules wherever the clock is
  // moved. A value of kind Local is a wall time in the zone.
  static void SetInZoneForTests(DateTime when);
  // Like SetInZoneForTests, but the clock runs on from there by the time the frames take (see
  // FramePassed): each frame's real time, the time a resting window sleeps included, so that a
  // headless run at a fixed step stays repeatable. A fixed offset, when given, holds for good.
  static void StartAt(DateTime when, std::optional<int> utcOffsetMinutes = {});
  // Called by the frame loop with the real seconds of each frame; moves only a started clock.
  static void FramePassed(double seconds);
  static bool IsRunningWithFrames();
  // Moves the clock by the given seconds (negative goes back). With the system clock this adds
  // a lasting shift on top of it.
  static void Advance(double seconds);
  // Moves the local wall time by days (negative goes back; a fraction moves the wall time by
  // that part of 24 hours): 10:00 goes to 10:00 of the day after, which is 23 or 25 hours of
  // real time across a daylight-saving change where the zone has one.
  static void AdvanceLocalDays(double days);

  // The zone's rules come from the system's time zone data under this name (such as
  // "Europe/Berlin") instead of the process's zone; an empty name goes back to the process's.
  // False (nothing changes) for a name the system's zone data does not hold. For tests and
  // tools, before any other thread reads the clock.
  static bool UseTimeZoneForTests(const std::string& name);
  // Back to the system clock and time zone, without shift (a zone chosen for tests stays).
  static void UseSystemClock();
  static bool IsSetForTests();

  // The local offset in force now, in minutes east of universal time.
  static int LocalOffsetMinutes();
  // The local offset in force at a universal instant.
  static int UtcOffsetMinutesAt(const DateTime& utc);
  // The local offset in force at a local date and time (ambiguous or skipped times around a
  // daylight-saving change take the system's choice).
  static int UtcOffsetMinutesForLocal(const DateTime& local);
  // The universal instant of a local date and time, by the offset in force then.
  static DateTime UniversalOfLocal(const DateTime& local);
};

}  // namespace kavo
