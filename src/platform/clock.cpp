/*
 * Answers time queries from one process-wide state: the system clock plus a shift, or a fixed
 * instant that is moved by hand or by the frames. Offsets come from a stored number of minutes
 * while the clock is fixed with one, otherwise from the C library's zone rules, which follow the
 * TZ variable. One mutex guards the state. It is not recursive, so methods that build on other
 * Clock methods call them before taking the lock or without holding it.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace kavo {

namespace {

struct ClockState {
  // Guards the fields below, and is also held while UseTimeZoneForTests changes TZ.
  std::mutex mutex;
  bool fixed = false;
  std::int64_t fixedUtcTicks = 0;
  // The offset of a fixed clock; without one the zone's rules give it.
  std::optional<int> fixedOffsetMinutes;
  // A fixed clock that the frames move on.
  bool running = false;
  std::int64_t shiftTicks = 0;  // added to the system clock
  // The process's own TZ, kept while a zone chosen for tests is in force.
  std::optional<std::optional<std::string>> processZone;
};

ClockState& State() {
  static ClockState state;
  return state;
}

std::int64_t SystemUtcTicks() {
  // The ratio makes one tick 100 ns, so one second since 1970 counts as 10,000,000 ticks before
  // the epoch's own ticks are added.
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto ticks =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          since)
          .count();
  return DateTime::kUnixEpochTicks + ticks;
}

// Seconds since 1970 of a tick count (floor).
std::time_t ToTimeT(std::int64_t ticks) {
  std::int64_t rel = ticks - DateTime::kUnixEpochTicks;
  std::int64_t seconds = rel / DateTime::kTicksPerSecond;
  // Division rounds toward zero, so instants before 1970 need a step down: one tick before the
  // epoch gives quotient 0 and remainder -1, which becomes second -1.
  if (rel % DateTime::kTicksPerSecond < 0) {
    --seconds;
  }
  return static_cast<std::time_t>(seconds);
}

int SystemOffsetAtUtc(std::int64_t utcTicks, int fallback) {
  std::time_t t = ToTimeT(utcTicks);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) {
    return fallback;
  }
  // The C library gives seconds east of universal time, so 10800 becomes 180 minutes.
  return static_cast<int>(local.tm_gmtoff / 60);
}

int ClampOffset(int minutes) {
  return minutes > 14 * 60 ? 14 * 60 : (minutes < -14 * 60 ? -14 * 60 : minutes);
}

int SystemOffsetForLocal(const DateTime& value, int fallback) {
  std::tm local{};
  local.tm_year = value.Year() - 1900;
  local.tm_mon = value.Month() - 1;
  local.tm_mday = value.Day();
  local.tm_hour = value.Hour();
  local.tm_min = value.Minute();
  local.tm_sec = value.Second();
  // A negative value lets mktime decide whether daylight saving applies; 0 would claim standard
  // time even in summer.
  local.tm_isdst = -1;
  // -1 is both mktime's error value and the valid second before 1970. The offset, zeroed
  // beforehand, helps tell them apart: a nonzero one shows that the conversion took place.
  if (::mktime(&local) == static_cast<std::time_t>(-1) && local.tm_gmtoff == 0) {
    return fallback;
  }
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

DateTime Clock::UtcNow() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.fixed) {
    return DateTime(state.fixedUtcTicks, DateTimeKind::Utc);
  }
  return DateTime(SystemUtcTicks(), DateTimeKind::Utc).AddTicks(state.shiftTicks);
}

DateTime Clock::Now() {
  return ToLocal(UtcNow());
}

void Clock::SetForTests(DateTime utc, int utcOffsetMinutes) {
  // Clamped first, so that the conversion below and the stored offset use the same number.
  utcOffsetMinutes = ClampOffset(utcOffsetMinutes);
  if (utc.Kind() == DateTimeKind::Local) {
    // Local time is universal time plus the offset, so the offset is subtracted: 13:20 at 180
    // minutes is stored as 10:20 universal.
    utc = DateTime(utc.AddTicks(-utcOffsetMinutes * TimeSpan::kTicksPerMinute).Ticks(),
                   DateTimeKind::Utc);
  }
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = true;
  state.running = false;
  state.fixedUtcTicks = utc.Ticks();
  state.fixedOffsetMinutes = utcOffsetMinutes;
  state.shiftTicks = 0;
}

void Clock::SetInZoneForTests(DateTime when) {
  // The zone's offset for a wall time is asked before the clock is fixed, so that the system's
  // rules answer, not a fixed offset left from before.
  DateTime utc = when;
  if (when.Kind() == DateTimeKind::Local) {
    // The inner call supplies the zone's present offset as the fallback, for a wall time the C
    // library cannot convert.
    const int offset = SystemOffsetForLocal(when, SystemOffsetAtUtc(SystemUtcTicks(), 0));
    utc = DateTime(when.AddTicks(-offset * TimeSpan::kTicksPerMinute).Ticks(), DateTimeKind::Utc);
  }
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = true;
  state.running = false;
  state.fixedUtcTicks = utc.Ticks();
  // With no stored offset, the offset queries go to the zone's rules even though the clock is
  // fixed.
  state.fixedOffsetMinutes.reset();
  state.shiftTicks = 0;
}

void Clock::StartAt(DateTime when, std::optional<int> utcOffsetMinutes) {
  if (utcOffsetMinutes)
    SetForTests(when, *utcOffsetMinutes);
  else
    SetInZoneForTests(when);
  // Must follow the calls above, since both setters clear the running flag, and each has released
  // the mutex by the time it is taken here.
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.running = true;
}

void Clock::FramePassed(double seconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative times.
  if (!(seconds > 0.0))
    return;
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.fixed && state.running)
    state.fixedUtcTicks = DateTime(state.fixedUtcTicks, DateTimeKind::Utc)
                              .Add(TimeSpan::FromSeconds(seconds))
                              .Ticks();
}

bool Clock::IsRunningWithFrames() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  return state.fixed && state.running;
}

void Clock::AdvanceLocalDays(double days) {
  // The same wall time that many days on, placed by the offset in force there.
  const DateTime local = Now().Add(TimeSpan::FromSeconds(days * 86400.0));
  const DateTime target = UniversalOfLocal(local);
  // Advance takes real seconds, so the two universal instants are compared. From 10:00 at +01:00
  // (09:00 universal) to 10:00 next day at +02:00 (08:00 universal) is 82,800 seconds, 23 hours
  // rather than 24.
  Advance((target - UtcNow()).TotalSeconds());
}

DateTime Clock::UniversalOfLocal(const DateTime& local) {
  if (local.Kind() == DateTimeKind::Utc)
    return local;
  const int offset = UtcOffsetMinutesForLocal(local);
  return DateTime(local.AddTicks(-offset * TimeSpan::kTicksPerMinute).Ticks(), DateTimeKind::Utc);
}

bool Clock::UseTimeZoneForTests(const std::string& name) {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  if (name.empty()) {
    // An empty outer optional means that no test zone is in force, so the environment is left
    // alone.
    if (!state.processZone)
      return true;
    // An empty inner optional records that TZ was not set at all, which differs from being set to
    // an empty string, so it is removed rather than blanked.
    if (*state.processZone)
      ::setenv("TZ", state.processZone->value().c_str(), 1);
    else
      ::unsetenv("TZ");
    state.processZone.reset();
    ::tzset();
    return true;
  }
  // Only a zone the system's data holds: glibc would take anything else as universal time.
  if (name.find("..") != std::string::npos || name.front() == '/')
    return false;
  const char* dir = std::getenv("TZDIR");
  const std::filesystem::path file =
      std::filesystem::path(dir && *dir ? dir : "/usr/share/zoneinfo") / name;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error))
    return false;
  // Saved only on the first switch; a second zone chosen on top must not replace the process's own
  // value with the first test zone.
  if (!state.processZone) {
    const char* tz = std::getenv("TZ");
    // The conditional yields an inner optional, so the outer one is filled even when TZ was unset,
    // and the way back still knows there is something to undo.
    state.processZone = tz ? std::optional<std::string>(tz) : std::nullopt;
  }
  ::setenv("TZ", name.c_str(), 1);
  ::tzset();
  return true;
}

void Clock::Advance(double seconds) {
  TimeSpan span = TimeSpan::FromSeconds(seconds);
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  // A fixed clock moves its instant and stays fixed. Otherwise the shift accumulates: 60 and then
  // -20 leave the clock 40 seconds ahead of the system.
  if (state.fixed) {
    state.fixedUtcTicks = DateTime(state.fixedUtcTicks, DateTimeKind::Utc).Add(span).Ticks();
  } else {
    state.shiftTicks = (TimeSpan(state.shiftTicks) + span).Ticks();
  }
}

void Clock::UseSystemClock() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  // The stored offset may stay behind, because it is read only while the clock is fixed.
  state.fixed = false;
  state.running = false;
  state.shiftTicks = 0;
}

bool Clock::IsSetForTests() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  return state.fixed;
}

int Clock::LocalOffsetMinutes() {
  return UtcOffsetMinutesAt(UtcNow());
}

int Clock::UtcOffsetMinutesAt(const DateTime& utc) {
  ClockState& state = State();
  {
    // The lock covers just the stored offset and is released before the C library is asked.
    std::lock_guard lock(state.mutex);
    if (state.fixed && state.fixedOffsetMinutes) {
      return *state.fixedOffsetMinutes;
    }
  }
  // The instant's own offset is looked up, not today's, so a winter date asked about in summer
  // gets winter time. Today's offset serves only as the fallback.
  return SystemOffsetAtUtc(utc.Ticks(), SystemOffsetAtUtc(SystemUtcTicks(), 0));
}

int Clock::UtcOffsetMinutesForLocal(const DateTime& local) {
  ClockState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.fixed && state.fixedOffsetMinutes) {
      return *state.fixedOffsetMinutes;
    }
  }
  return SystemOffsetForLocal(local, SystemOffsetAtUtc(SystemUtcTicks(), 0));
}

}  // namespace kavo
