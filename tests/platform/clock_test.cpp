/*
 * Checks the clock both when fixed at a test time with a chosen local offset and when following
 * the system. The clock's state is static and outlives a test, so TearDown puts the system clock
 * back.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavo
