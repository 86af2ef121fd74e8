/*
 * Checks calendar dates held as counts of 100 ns ticks: their fields, arithmetic, text forms and
 * the spans between them. Tables of cases are parsed and formatted back, so reading and writing
 * are tested against each other as well as against fixed strings. Conversions to and from local
 * time take their offset from Clock, which the round-trip test therefore fixes first.
 */
#include "platform/date_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/log.h"

namespace kavo {
namespace {

class DateTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override {
    Clock::UseSystemClock();
    Log::SetEcho(true);
  }
};

DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime::Make(y, mo, d, h, mi, s, DateTimeKind::Utc);
}

TEST_F(DateTimeTest, CalendarFieldsMatchTheTickCount) {
  // Tick counts of the usual 100 ns calendar, as stored by earlier versions of the game.
  EXPECT_EQ(DateTime::Make(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  // 739006 days since 0001-01-01 plus 37230 s for 10:20:30 make 63,850,155,630 s, at 10,000,000
  // ticks a second.
  EXPECT_EQ(Utc(2024, 5, 1, 10, 20, 30).Ticks(), 638'501'556'300'000'000);
  EXPECT_EQ(Utc(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999).Ticks(), DateTime::kMaxTicks);

  DateTime leap = Utc(2024, 2, 29, 23, 59, 58);
  EXPECT_EQ(leap.Year(), 2024);
  EXPECT_EQ(leap.Month(), 2);
  EXPECT_EQ(leap.Day(), 29);
  EXPECT_EQ(leap.Hour(), 23);
  EXPECT_EQ(leap.Minute(), 59);
  EXPECT_EQ(leap.Second(), 58);
  EXPECT_EQ(leap.DayOfWeek(), 4);                          // Thursday
  EXPECT_EQ(DateTime::Make(1, 1, 1).DayOfWeek(), 1);       // Monday
  EXPECT_EQ(DateTime::Make(2000, 12, 31).DayOfWeek(), 0);  // Sunday
  EXPECT_EQ(leap.Date(), Utc(2024, 2, 29));
  EXPECT_EQ(leap.Date().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(leap.AddSeconds(2), Utc(2024, 3, 1));
  // Fractions of a day count: noon plus 36 hours is midnight on January 2.
  EXPECT_EQ(Utc(2023, 12, 31, 12).AddDays(1.5), Utc(2024, 1, 2));

  DateTime bad;
  // 1900 is refused and 2000 accepted because a century year is a leap year only when it divides
  // by 400. Hour 24 and year 0 lie just outside their ranges.
  EXPECT_FALSE(DateTime::TryMake(2023, 2, 29, 0, 0, 0, 0, DateTimeKind::Local, bad));
  EXPECT_FALSE(DateTime::TryMake(1900, 2, 29, 0, 0, 0, 0, DateTimeKind::Local, bad));
  EXPECT_TRUE(DateTime::TryMake(2000, 2, 29, 0, 0, 0, 0, DateTimeKind::Local, bad));
  EXPECT_FALSE(DateTime::TryMake(2024, 4, 31, 0, 0, 0, 0, DateTimeKind::Local, bad));
  EXPECT_FALSE(DateTime::TryMake(2024, 1, 1, 24, 0, 0, 0, DateTimeKind::Local, bad));
  EXPECT_FALSE(DateTime::TryMake(0, 1, 1, 0, 0, 0, 0, DateTimeKind::Local, bad));

  // Arithmetic saturates at both ends instead of overflowing.
  EXPECT_EQ(DateTime::Make(9999, 12, 31).AddDays(10).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::Make(1, 1, 1).AddSeconds(-1).Ticks(), 0);
  // 1e300 days does not fit a 64-bit tick count, and converting such a double to an integer is
  // undefined in C++, so the limit has to be applied before the conversion.
  EXPECT_EQ(DateTime::Make(2024, 1, 1).AddDays(1e300).Ticks(), DateTime::kMaxTicks);
  EXPECT_EQ(DateTime::Make(2024, 1, 1).AddDays(-1e300).Ticks(), 0);
}

TEST_F(DateTimeTest, DatesFormatParseAndCountWholeDays) {
  struct Case {
    const char* from;
    const char* to;
    int days;
  };
  // The step from February 28 to March 1 is 2 days in 2024 and 1 in 2023, and 739006 agrees with
  // the tick count checked above.
  const Case cases[] = {
      {"2024-05-01", "2024-05-01", 0},  {"2024-05-01", "2024-05-02", 1},
      {"2024-05-02", "2024-05-01", -1}, {"2024-01-31", "2024-02-01", 1},
      {"2024-02-28", "2024-03-01", 2},  {"2023-02-28", "2023-03-01", 1},
      {"2023-12-31", "2024-01-01", 1},  {"0001-01-01", "2024-05-01", 739006},
  };
  for (const Case& c : cases) {
    DateTime from;
    DateTime to;
    ASSERT_TRUE(ParseDate(c.from, from)) << c.from;
    ASSERT_TRUE(ParseDate(c.to, to)) << c.to;
    EXPECT_EQ(FormatDate(from), c.from);
    EXPECT_EQ(WholeDaysBetween(from, to), c.days) << c.from << " -> " << c.to;
  }

  // Times of day do not count: 23:59 to 00:01 is one day, 00:01 to 23:59 is none.
  EXPECT_EQ(WholeDaysBetween(DateTime::Make(2024, 5, 1, 23, 59), DateTime::Make(2024, 5, 2, 0, 1)),
            1);
  EXPECT_EQ(WholeDaysBetween(DateTime::Make(2024, 5, 1, 0, 1), DateTime::Make(2024, 5, 1, 23, 59)),
            0);

  DateTime parsed;
  EXPECT_TRUE(ParseDate(" 2024-05-01\n", parsed));
  EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
  // Several of these have the right length of ten characters; "+024-05-01" would even pass a
  // number parser that accepts a sign.
  for (const char* bad : {"", "2024-5-1", "2024-02-30", "2024-13-01", "01.05.2024", "2024-05-01x",
                          "2024-05-01T00:00:00", "abcd-ef-gh", "+024-05-01"}) {
    EXPECT_FALSE(ParseDate(bad, parsed)) << bad;
  }
}

TEST_F(DateTimeTest, RoundTripStringsReadAndWrite) {
  // Fixed so that the local strings below do not depend on the time zone of the machine.
  Clock::SetForTests(Utc(2024, 5, 1, 10), 180);  // +03:00, as in Moscow

  DateTime utc;
  ASSERT_TRUE(ParseRoundTrip("2024-05-01T10:20:30.1234567Z", utc));
  EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
  // The seventh decimal is one tick, so .1234567 s adds 1,234,567 ticks.
  EXPECT_EQ(utc.Ticks(), Utc(2024, 5, 1, 10, 20, 30).Ticks() + 1'234'567);
  EXPECT_EQ(FormatRoundTrip(utc), "2024-05-01T10:20:30.1234567Z");
  EXPECT_EQ(FormatRoundTrip(ToLocal(utc)), "2024-05-01T13:20:30.1234567+03:00");

  struct Case {
    const char* text;
    DateTimeKind kind;
    const char* written;  // FormatRoundTrip of the parsed value
  };
  // 23:30 at -05:30 is 05:00 universal on the next day, which is 08:00 at +03:00 and so falls in
  // 2025. Text with neither Z nor an offset is taken as local and not shifted.
  const Case cases[] = {
      {"2024-05-01T10:20:30Z", DateTimeKind::Utc, "2024-05-01T10:20:30.0000000Z"},
      {"2024-05-01T10:20:30.5Z", DateTimeKind::Utc, "2024-05-01T10:20:30.5000000Z"},
      // An offset is converted to local time (here +03:00).
      {"2024-05-01T10:20:30.1234567+00:00", DateTimeKind::Local,
       "2024-05-01T13:20:30.1234567+03:00"},
      {"2024-12-31T23:30:00.0000000-05:30", DateTimeKind::Local,
       "2025-01-01T08:00:00.0000000+03:00"},
      {"2024-05-01T13:20:30.1234567", DateTimeKind::Local, "2024-05-01T13:20:30.1234567+03:00"},
  };
  for (const Case& c : cases) {
    DateTime value;
    ASSERT_TRUE(ParseRoundTrip(c.text, value)) << c.text;
    EXPECT_EQ(value.Kind(), c.kind) << c.text;
    EXPECT_EQ(FormatRoundTrip(value), c.written) << c.text;
  }

  DateTime value;
  // The year 1 entry is midnight at +01:00, an hour before the first tick; parsing refuses it,
  // where arithmetic would stop at 0.
  for (const char* bad :
       {"", "2024-05-01", "2024-05-01 10:20:30Z", "2024-05-01T10:20Z", "2024-05-01T10:20:30.Z",
        "2024-05-01T10:20:30.12345678Z", "2024-05-01T10:20:30ZZ", "2024-05-01T25:00:00Z",
        "2024-02-30T00:00:00Z", "2024-05-01T10:20:30+3:00", "2024-05-01T10:20:30+15:00",
        "0001-01-01T00:00:00+01:00", "garbage"}) {
    EXPECT_FALSE(ParseRoundTrip(bad, value)) << bad;
  }
}

TEST_F(DateTimeTest, TimeSpanComponents) {
  // From 22:30:15 to midnight is 1:29:45, or 3600 + 1740 + 45 = 5385 s.
  TimeSpan span = DateTime::Make(2024, 5, 2) - DateTime::Make(2024, 5, 1, 22, 30, 15);
  EXPECT_EQ(span.Hours(), 1);
  EXPECT_EQ(span.Minutes(), 29);
  EXPECT_EQ(span.Seconds(), 45);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 5385.0);

  // Fractions of a second are dropped; a span over a day shows only its part below a day.
  TimeSpan longer = TimeSpan::FromSeconds(86400 + 3600 + 0.8);
  EXPECT_EQ(longer.Days(), 1);
  EXPECT_EQ(longer.Hours(), 1);
  EXPECT_EQ(longer.Seconds(), 0);
  // A negative part of a second must not be cut to zero.
  EXPECT_LT(TimeSpan::FromSeconds(-0.5), TimeSpan());
  EXPECT_DOUBLE_EQ((DateTime::Make(2024, 5, 8) - DateTime::Make(2024, 5, 1)).TotalDays(), 7.0);
}

}  // namespace
}  // namespace kavo
