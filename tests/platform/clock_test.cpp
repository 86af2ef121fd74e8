#include "platform/clock.h"

#include <gtest/gtest.h>

#include "platform/time_zone_scope.h"

namespace kavo {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { Clock::UseSystemClock(); }
};

TEST_F(ClockTest, SetAndAdvanceAcrossLocalMidnight) {
  // 20:59:58 universal is 23:59:58 local at +03:00.
  Clock::SetForTests(DateTime::Make(2024, 5, 1, 20, 59, 58, DateTimeKind::Utc), 180);
  EXPECT_TRUE(Clock::IsSetForTests());
  EXPECT_EQ(Clock::LocalOffsetMinutes(), 180);
  EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);
  EXPECT_EQ(Clock::Now().Kind(), DateTimeKind::Local);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2024-05-01T23:59:58.0000000+03:00");
  EXPECT_EQ(FormatDate(Clock::Now()), "2024-05-01");

  // 23:59:58 plus 2.5 s is 00:00:00.5 of the next local day, while universal time is still on the
  // first, at 21:00:00.5.
  Clock::Advance(2.5);
  EXPECT_EQ(FormatDate(Clock::Now()), "2024-05-02");
  EXPECT_EQ(FormatDate(Clock::UtcNow()), "2024-05-01");
  EXPECT_EQ(FormatRoundTrip(Clock::UtcNow()), "2024-05-01T21:00:00.5000000Z");

  Clock::Advance(-86400);
  EXPECT_EQ(FormatDate(Clock::Now()), "2024-05-01");

  // A local time given to the clock is read at the given offset.
  Clock::SetForTests(DateTime::Make(2024, 5, 1, 10, 0, 0, DateTimeKind::Local), -300);
  // At -300 minutes local time is five hours behind, so 10:00 becomes 15:00 universal.
  EXPECT_EQ(FormatRoundTrip(Clock::UtcNow()), "2024-05-01T15:00:00.0000000Z");
  EXPECT_EQ(ToUniversal(Clock::Now()), Clock::UtcNow());
}

TEST_F(ClockTest, SystemClockFollowsTheRealTime) {
  Clock::UseSystemClock();
  EXPECT_FALSE(Clock::IsSetForTests());
  DateTime before = Clock::UtcNow();
  EXPECT_GE(before.Year(), 2024);
  Clock::Advance(86400);
  EXPECT_GE((Clock::UtcNow() - before).TotalSeconds(), 86400.0);
  // Choosing the system clock again also drops the day added by Advance.
  Clock::UseSystemClock();
  EXPECT_LT((Clock::UtcNow() - before).TotalSeconds(), 86400.0);
  EXPECT_EQ(ToUniversal(ToLocal(before)), before);
}

// Europe/Berlin goes from +01:00 to +02:00 at 02:00 on 29 March 2026 and back at 03:00 on
// 25 October 2026.
TEST_F(ClockTest, AClockInTheZoneFollowsItsDaylightSavingRules) {
  testing::TimeZoneScope berlin("Europe/Berlin");
  ASSERT_TRUE(berlin.Ok());
  Clock::SetInZoneForTests(DateTime::Make(2026, 3, 28, 10, 0, 0));
  EXPECT_EQ(FormatRoundTrip(Clock::UtcNow()), "2026-03-28T09:00:00.0000000Z");
  // A local day on is the same wall time, 23 hours of real time later.
  const DateTime before = Clock::UtcNow();
  Clock::AdvanceLocalDays(1);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-03-29T10:00:00.0000000+02:00");
  EXPECT_DOUBLE_EQ((Clock::UtcNow() - before).TotalSeconds(), 23.0 * 3600);
  // Hours are real time: 01:30 + 1 h is 03:30 on the morning of the change.
  Clock::SetInZoneForTests(DateTime::Make(2026, 3, 29, 1, 30, 0));
  Clock::Advance(3600);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-03-29T03:30:00.0000000+02:00");

  Clock::SetInZoneForTests(DateTime::Make(2026, 10, 24, 12, 0, 0));
  const DateTime autumn = Clock::UtcNow();
  Clock::AdvanceLocalDays(1);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-10-25T12:00:00.0000000+01:00");
  EXPECT_DOUBLE_EQ((Clock::UtcNow() - autumn).TotalSeconds(), 25.0 * 3600);
  Clock::AdvanceLocalDays(-2);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-10-23T12:00:00.0000000+02:00");

  // A fixed offset stays fixed: a day is 24 hours.
  Clock::SetForTests(DateTime::Make(2026, 3, 28, 10, 0, 0), 60);
  Clock::AdvanceLocalDays(1);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-03-29T10:00:00.0000000+01:00");
}

TEST_F(ClockTest, AStartedClockRunsOnWithTheFrames) {
  Clock::StartAt(DateTime::Make(2026, 5, 1, 23, 59, 50), 120);
  EXPECT_TRUE(Clock::IsRunningWithFrames());
  for (int i = 0; i < 15 * 4; ++i)
    Clock::FramePassed(0.25);
  EXPECT_EQ(FormatRoundTrip(Clock::Now()), "2026-05-02T00:00:05.0000000+02:00");
  // A clock set for tests stands still.
  Clock::SetForTests(DateTime::Make(2026, 5, 1, 10, 0, 0), 0);
  EXPECT_FALSE(Clock::IsRunningWithFrames());
  Clock::FramePassed(10.0);
  EXPECT_EQ(Clock::Now(), DateTime::Make(2026, 5, 1, 10, 0, 0));
}

TEST_F(ClockTest, AZoneTheSystemDoesNotKnowIsRefused) {
  for (const char* name : {"Nowhere/Atlantis", "../../etc/passwd", "/etc/localtime"})
    EXPECT_FALSE(Clock::UseTimeZoneForTests(name)) << name;
}

}  // namespace
}  // namespace kavo
