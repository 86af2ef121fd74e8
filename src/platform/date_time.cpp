/*
 * Converts between tick counts and calendar fields, and reads and writes dates as text. TryMake is
 * the gate for parts that may be invalid: Make and both parsers go through it, and the DateTime
 * constructor clamps whatever ticks it is given. Because ticks are never negative, plain division
 * and remainder split them into days and time of day. Local values need an offset from Clock when
 * converted or written in round-trip form, so those results depend on the clock's current mode and
 * time zone.
 */
#include "platform/date_time.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/log.h"

namespace kavo {

namespace {

constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Days before each month: entry month - 1 is where a month starts, entry month is where it ends,
// and the last entry is the length of the year.
constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, as it indexes the table unchecked. February of a leap year gives 60 -
// 31 = 29.
int DaysInMonth(int year, int month) {
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}

// Days from 0001-01-01 to the given valid date.
std::int64_t DaysFromDate(int year, int month, int day) {
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  // Counts the full years before this one and their leap days. For 2024-03-01, y is 2023: 738395 +
  // 505 - 20 + 5, then 60 for January and February, gives day 738945.
  std::int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400 + table[month - 1] + day - 1;
}

struct Civil {
  int year;
  int month;
  int day;
};

// Inverse of DaysFromDate: peels off cycles of 400, 100, 4 and 1 years, then finds the month in
// the table. The largest day number, 3652058, fits easily in an int.
Civil DateFromDays(std::int64_t days) {
  int n = static_cast<int>(days);
  int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  // The last day of a 400-year cycle divides to a fifth century that does not exist. Day 146096
  // gives 4 here and again 4 at the single years; with both held at 3 it comes out as 0400-12-31.
  if (y100 == 4) {
    y100 = 3;
  }
  n -= y100 * kDaysPer100Years;
  int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  // The same for the 366th day of a leap year that ends a four-year cycle: 1460 / 365 is 4, but
  // the day belongs to the fourth year, index 3.
  if (y1 == 4) {
    y1 = 3;
  }
  n -= y1 * 365;
  int year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  const int* table = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  int month = 1;
  // Ends at December at the latest, since n is below the length of the year.
  while (n >= table[month]) {
    ++month;
  }
  return {year, month, n - table[month - 1] + 1};
}

// A small cursor over the text for the strict readers below.
struct Reader {
  std::string_view text;
  std::size_t pos = 0;

  // All or nothing: on failure neither the position nor the output changes, so a caller may try
  // for a digit and carry on with what follows. Signs and blanks are refused.
  bool Digits(int count, int& out) {
    if (pos + static_cast<std::size_t>(count) > text.size()) {
      return false;
    }
    int value = 0;
    for (int i = 0; i < count; ++i) {
      char c = text[pos + static_cast<std::size_t>(i)];
      if (c < '0' || c > '9') {
        return false;
      }
      value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = value;
    return true;
  }
  bool Char(char c) {
    if (pos < text.size() && text[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool AtEnd() const { return pos == text.size(); }
};

// A failure can leave the cursor and some outputs already moved on, so callers give up at once.
bool ReadDate(Reader& reader, int& year, int& month, int& day) {
  return reader.Digits(4, year) && reader.Char('-') && reader.Digits(2, month) &&
         reader.Char('-') && reader.Digits(2, day);
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' ||
                           text.front() == '\n')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

bool DateTime::TryMake(int year, int month, int day, int hour, int minute, int second,
                       std::int64_t fractionTicks, DateTimeKind kind, DateTime& out) {
  // The order matters: the month is checked before DaysInMonth uses it as an index. The output is
  // written only when every part is valid.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || fractionTicks < 0 || fractionTicks >= kTicksPerSecond) {
    return false;
  }
  std::int64_t ticks = DaysFromDate(year, month, day) * kTicksPerDay +
                       hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                       second * kTicksPerSecond + fractionTicks;
  out = DateTime(ticks, kind);
  return true;
}

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second,
                        DateTimeKind kind) {
  DateTime value;
  if (!TryMake(year, month, day, hour, minute, second, 0, kind, value)) {
    char text[96];
    std::snprintf(text, sizeof text, "DateTime: no such date and time %d-%d-%d %d:%d:%d", year,
                  month, day, hour, minute, second);
    Log::Error(text);
    return DateTime(0, kind);
  }
  return value;
}

DateTime DateTime::Date() const {
  return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_);
}
TimeSpan DateTime::TimeOfDay() const {
  return TimeSpan(ticks_ % kTicksPerDay);
}
int DateTime::Year() const {
  return DateFromDays(ticks_ / kTicksPerDay).year;
}
int DateTime::Month() const {
  return DateFromDays(ticks_ / kTicksPerDay).month;
}
int DateTime::Day() const {
  return DateFromDays(ticks_ / kTicksPerDay).day;
}
int DateTime::Hour() const {
  return TimeOfDay().Hours();
}
int DateTime::Minute() const {
  return TimeOfDay().Minutes();
}
int DateTime::Second() const {
  return TimeOfDay().Seconds();
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
  // Day 0 must give 1 for Monday. For 1970-01-01, day 719162, (719162 + 1) % 7 is 4, a Thursday.
  return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}
int DateTime::FractionTicks() const {
  return static_cast<int>(ticks_ % kTicksPerSecond);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
  // Both operands are far from the int64 limits after clamping, except a huge `ticks`.
  if (ticks > kMaxTicks) {
    return DateTime(kMaxTicks, kind_);
  }
  if (ticks < -kMaxTicks) {
    return DateTime(0, kind_);
  }
  return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddDays(double days) const {
  return Add(TimeSpan::FromDays(days));
}
DateTime DateTime::AddHours(double hours) const {
  return AddSeconds(hours * 3600.0);
}
DateTime DateTime::AddMinutes(double minutes) const {
  return AddSeconds(minutes * 60.0);
}
DateTime DateTime::AddSeconds(double seconds) const {
  return Add(TimeSpan::FromSeconds(seconds));
}

std::string FormatDate(const DateTime& value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", value.Year(), value.Month(), value.Day());
  return text;
}

bool ParseDate(std::string_view text, DateTime& out) {
  Reader reader{Trim(text)};
  int year = 0;
  int month = 0;
  int day = 0;
  // Checking for the end refuses trailing text, such as a time after the date.
  if (!ReadDate(reader, year, month, day) || !reader.AtEnd()) {
    return false;
  }
  return DateTime::TryMake(year, month, day, 0, 0, 0, 0, DateTimeKind::Local, out);
}

int WholeDaysBetween(const DateTime& a, const DateTime& b) {
  // Cutting both to midnight first makes 23:59 to 00:01 the next day count as 1, though only two
  // minutes passed.
  return static_cast<int>((b.Date().Ticks() - a.Date().Ticks()) / DateTime::kTicksPerDay);
}

std::string FormatRoundTrip(const DateTime& value) {
  char text[48];
  int written = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d", value.Year(),
                              value.Month(), value.Day(), value.Hour(), value.Minute(),
                              value.Second(), value.FractionTicks());
  std::string result(text, written > 0 ? static_cast<std::size_t>(written) : 0);
  if (value.Kind() == DateTimeKind::Utc) {
    result += 'Z';
  } else {
    int offset = Clock::UtcOffsetMinutesForLocal(value);
    // Split without the sign, so that -210 minutes becomes 3 and 30 and is written as -03:30.
    int magnitude = offset < 0 ? -offset : offset;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60,
                  magnitude % 60);
    result += text;
  }
  return result;
}

bool ParseRoundTrip(std::string_view text, DateTime& out) {
  Reader reader{Trim(text)};
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (!ReadDate(reader, year, month, day) || !reader.Char('T') || !reader.Digits(2, hour) ||
      !reader.Char(':') || !reader.Digits(2, minute) || !reader.Char(':') ||
      !reader.Digits(2, second)) {
    return false;
  }
  std::int64_t fraction = 0;
  if (reader.Char('.')) {
    int digits = 0;
    std::int64_t scale = DateTime::kTicksPerSecond;
    int digit = 0;
    // Each digit is worth a tenth of the one before: ".5" adds 5 * 1,000,000 ticks. An eighth
    // digit stays unread and is refused below, where a zone or the end of the text is expected.
    while (digits < 7 && reader.Digits(1, digit)) {
      scale /= 10;
      fraction += digit * scale;
      ++digits;
    }
    if (digits == 0) {
      return false;
    }
  }
  DateTime parsed;
  // The kind is provisional: the parts are only checked and turned into ticks here, and the
  // designator that follows decides how they are read.
  if (!DateTime::TryMake(year, month, day, hour, minute, second, fraction, DateTimeKind::Utc,
                         parsed)) {
    return false;
  }
  if (reader.Char('Z')) {
    if (!reader.AtEnd()) {
      return false;
    }
    out = parsed;
    return true;
  }
  if (reader.AtEnd()) {
    out = DateTime(parsed.Ticks(), DateTimeKind::Local);
    return true;
  }
  int sign = 0;
  if (reader.Char('+')) {
    sign = 1;
  } else if (reader.Char('-')) {
    sign = -1;
  } else {
    return false;
  }
  int offsetHours = 0;
  int offsetMinutes = 0;
  if (!reader.Digits(2, offsetHours) || !reader.Char(':') || !reader.Digits(2, offsetMinutes) ||
      !reader.AtEnd() || offsetHours > 14 || offsetMinutes > 59) {
    return false;
  }
  std::int64_t offsetTicks =
      sign * (offsetHours * TimeSpan::kTicksPerHour + offsetMinutes * TimeSpan::kTicksPerMinute);
  // The offset is east of universal time, so it is subtracted: 13:20:30+03:00 is 10:20:30
  // universal. The result is then expressed at the clock's own offset, which may differ from the
  // one in the text.
  std::int64_t utcTicks = parsed.Ticks() - offsetTicks;
  // Checked before building the DateTime, which would clamp instead of refusing:
  // 0001-01-01T00:00:00+01:00 falls an hour before the range.
  if (utcTicks < 0 || utcTicks > DateTime::kMaxTicks) {
    return false;
  }
  out = ToLocal(DateTime(utcTicks, DateTimeKind::Utc));
  return true;
}

DateTime ToLocal(const DateTime& value) {
  if (value.Kind() == DateTimeKind::Local) {
    return value;
  }
  int offset = Clock::UtcOffsetMinutesAt(value);
  return DateTime(value.Ticks() + offset * TimeSpan::kTicksPerMinute, DateTimeKind::Local);
}

DateTime ToUniversal(const DateTime& value) {
  if (value.Kind() == DateTimeKind::Utc) {
    return value;
  }
  // The offset is looked up by the local time itself, since the universal instant is not known
  // yet.
  int offset = Clock::UtcOffsetMinutesForLocal(value);
  return DateTime(value.Ticks() - offset * TimeSpan::kTicksPerMinute, DateTimeKind::Utc);
}

}  // namespace kavo
