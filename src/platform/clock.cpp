/*
 * Answers what time it is and which local offset applies, from one shared state that is either
 * frozen or follows the system clock plus a shift. Now takes UtcNow and passes it to ToLocal,
 * which comes back here for the offset, so the lock is taken twice, one after the other. The mutex
 * is not recursive: calling another Clock method while holding it would deadlock. While the clock
 * is frozen, one fixed offset serves for all dates and the system's time zone is not asked.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace kavo {

namespace {

struct ClockState {
  std::mutex mutex;
  bool fixed = false;
  std::int64_t fixedUtcTicks = 0;
  int fixedOffsetMinutes = 0;
  std::int64_t shiftTicks = 0;  // added to the system clock
};

// Built on first use, so the clock also works while other static objects are being initialised.
ClockState& State() {
  static ClockState state;
  return state;
}

std::int64_t SystemUtcTicks() {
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
  // Division rounds toward zero, which is one too high before 1970: half a second before it gives
  // quotient 0 and must become -1.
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
  return static_cast<int>(local.tm_gmtoff / 60);
}

int SystemOffsetForLocal(const DateTime& value, int fallback) {
  std::tm local{};
  local.tm_year = value.Year() - 1900;
  local.tm_mon = value.Month() - 1;
  local.tm_mday = value.Day();
  local.tm_hour = value.Hour();
  local.tm_min = value.Minute();
  local.tm_sec = value.Second();
  local.tm_isdst = -1;
  // -1 is also the valid result for the last second before 1970, so a non-zero offset filled in by
  // mktime still counts as success.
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
  if (utcOffsetMinutes > 14 * 60) {
    utcOffsetMinutes = 14 * 60;
  } else if (utcOffsetMinutes < -14 * 60) {
    utcOffsetMinutes = -14 * 60;
  }
  // Runs after the limit above, so the conversion and the stored offset agree: 13:20 local at
  // offset 180 is kept as 10:20 universal.
  if (utc.Kind() == DateTimeKind::Local) {
    utc = DateTime(utc.AddTicks(-utcOffsetMinutes * TimeSpan::kTicksPerMinute).Ticks(),
                   DateTimeKind::Utc);
  }
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = true;
  state.fixedUtcTicks = utc.Ticks();
  state.fixedOffsetMinutes = utcOffsetMinutes;
  state.shiftTicks = 0;
}

void Clock::Advance(double seconds) {
  TimeSpan span = TimeSpan::FromSeconds(seconds);
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.fixed) {
    // Going through DateTime holds the frozen instant within the calendar's range.
    state.fixedUtcTicks = DateTime(state.fixedUtcTicks, DateTimeKind::Utc).Add(span).Ticks();
  } else {
    state.shiftTicks = (TimeSpan(state.shiftTicks) + span).Ticks();
  }
}

void Clock::UseSystemClock() {
  ClockState& state = State();
  std::lock_guard lock(state.mutex);
  state.fixed = false;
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
    std::lock_guard lock(state.mutex);
    if (state.fixed) {
      return state.fixedOffsetMinutes;
    }
  }
  // If the system can't convert this instant, its present offset is used, and 0 if that fails too.
  return SystemOffsetAtUtc(utc.Ticks(), SystemOffsetAtUtc(SystemUtcTicks(), 0));
}

int Clock::UtcOffsetMinutesForLocal(const DateTime& local) {
  ClockState& state = State();
  {
    std::lock_guard lock(state.mutex);
    if (state.fixed) {
      return state.fixedOffsetMinutes;
    }
  }
  return SystemOffsetForLocal(local, SystemOffsetAtUtc(SystemUtcTicks(), 0));
}

}  // namespace kavo
