#pragma once

#include <compare>
#include <cstdint>

namespace kavo {

// A signed length of time in ticks of 100 ns. The components (Days, Hours, Minutes, Seconds)
// are those of the span cut into whole units and carry the span's sign: 1 day 2:03:04 gives
// Days 1, Hours 2, Minutes 3, Seconds 4; fractions of a second are dropped.
class TimeSpan {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
  // Non-finite or out-of-range amounts saturate at the largest span.
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromDays(double days);
  static constexpr TimeSpan FromHms(int hours, int minutes, int seconds) {
    return TimeSpan(hours * kTicksPerHour + minutes * kTicksPerMinute + seconds * kTicksPerSecond);
  }

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>((ticks_ / kTicksPerHour) % 24); }
  constexpr int Minutes() const { return static_cast<int>((ticks_ / kTicksPerMinute) % 60); }
  constexpr int Seconds() const { return static_cast<int>((ticks_ / kTicksPerSecond) % 60); }
  constexpr double TotalSeconds() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerSecond);
  }
  constexpr double TotalDays() const {
    return static_cast<double>(ticks_) / static_cast<double>(kTicksPerDay);
  }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  TimeSpan operator-() const;
  TimeSpan operator+(TimeSpan other) const;
  TimeSpan operator-(TimeSpan other) const;

 private:
  std::int64_t ticks_ = 0;
};

}  // namespace kavo
