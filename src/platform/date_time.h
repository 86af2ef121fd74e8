#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/time_span.h"

namespace kavo {

enum class DateTimeKind { Local, Utc };

// A calendar date and time of day, counted in ticks of 100 ns since 0001-01-01 00:00 of the
// proleptic Gregorian calendar, up to 9999-12-31 23:59:59.9999999. The kind says whether the
// value is local time or universal time. Arithmetic saturates at both ends of the range
// instead of overflowing.
//
// Comparisons and differences use the ticks only, whatever the kinds; convert with ToLocal or
// ToUniversal first when the kinds may differ.
class DateTime {
 public:
  static constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
  static constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
  static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // 0001-01-01 00:00, local.
  constexpr DateTime() = default;
  // Ticks outside the range are clamped to it.
  constexpr DateTime(std::int64_t ticks, DateTimeKind kind)
      : ticks_(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks)), kind_(kind) {}

  // False for a date or time that does not exist (month 13, 30 February, hour 24, ...).
  static bool TryMake(int year, int month, int day, int hour, int minute, int second,
                      std::int64_t fractionTicks, DateTimeKind kind, DateTime& out);
  // For known-good parts; invalid parts are logged and give 0001-01-01 00:00.
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       DateTimeKind kind = DateTimeKind::Local);

  constexpr std::int64_t Ticks() const { return ticks_; }
  constexpr DateTimeKind Kind() const { return kind_; }

  // Midnight at the start of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // Sunday 0, Monday 1, ..., Saturday 6.
  int DayOfWeek() const;
  // Ticks within the second, 0 to 9,999,999.
  int FractionTicks() const;

  DateTime AddTicks(std::int64_t ticks) const;
  DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;

  // this − other.
  TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }
  double SecondsSince(const DateTime& other) const { return (*this - other).TotalSeconds(); }

  constexpr bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
  constexpr std::strong_ordering operator<=>(const DateTime& other) const {
    return ticks_ <=> other.ticks_;
  }

 private:
  std::int64_t ticks_ = 0;
  DateTimeKind kind_ = DateTimeKind::Local;
};

// "yyyy-MM-dd" of the value as it is (no conversion of kind).
std::string FormatDate(const DateTime& value);
// Reads "yyyy-MM-dd" (surrounding blanks allowed) as local midnight of that date.
bool ParseDate(std::string_view text, DateTime& out);
// Whole calendar days from a's date to b's date (b − a); the times of day do not count.
int WholeDaysBetween(const DateTime& a, const DateTime& b);

// The round-trip form with seven fraction digits: "2024-05-01T10:20:30.1234567Z" for universal
// time, "2024-05-01T13:20:30.1234567+03:00" (the offset in force then) for local time.
std::string FormatRoundTrip(const DateTime& value);
// Reads the round-trip form. A "Z" gives universal time; an offset gives local time
// (converted from that offset); no designator reads as local time. One to seven fraction
// digits are accepted; anything else (trailing text, impossible dates) is refused.
bool ParseRoundTrip(std::string_view text, DateTime& out);

// Conversions with the clock's local offset (see Clock). A value of the target kind is
// returned unchanged.
DateTime ToLocal(const DateTime& value);
DateTime ToUniversal(const DateTime& value);

}  // namespace kavo
