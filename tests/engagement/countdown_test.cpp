/*
 * Pins the clock to a chosen moment, puts EventTimer and TimeLeftDaily on a game object with Text
 * labels, and compares what they show with the time left until local midnight. Clock::Advance
 * moves the clock the countdowns read, while RunFrames moves game time, which brings a visible
 * countdown to its next refresh. A test that waits for new text from a running countdown needs
 * both calls; showing a hidden view refreshes it without a frame.
 */
#include "engagement/event_timer.h"
#include "engagement/time_left_daily.h"
#include "engagement_fixture.h"
#include "platform/time_zone_scope.h"

namespace kavo::testing {
namespace {

class CountdownTest : public EngagementTest {
 protected:
  // Local time h:m:s plus ticks, on 1 May, at offset +03:00.
  static void SetLocal(int h, int m, int s, std::int64_t ticks = 0) {
    // The offset is given in minutes: 180 is +03:00.
    Clock::SetForTests(DateTime::Make(2026, 5, 1, h, m, s, DateTimeKind::Local).AddTicks(ticks),
                       180);
  }
  static constexpr std::int64_t kHalfSecond = DateTime::kTicksPerSecond / 2;
  static constexpr std::int64_t kFifthSecond = DateTime::kTicksPerSecond / 5;
};

TEST_F(CountdownTest, BothShowTheTimeLeftUntilLocalMidnight) {
  struct Case {
    int h, m, s;
    std::int64_t ticks;
    const char* want;
  };
  // Parts of a second are cut off, not rounded: half a second into the day 23:59:59.5 is left and
  // reads 23:59:59, and in the day's last fraction of a second the label already reads 00:00:00.
  const Case cases[] = {{22, 30, 15, 0, "01:29:45"},
                        {0, 0, 0, kHalfSecond, "23:59:59"},
                        {23, 59, 59, 0, "00:00:01"},
                        {23, 59, 59, 9'999'999, "00:00:00"},
                        {12, 0, 0, 0, "12:00:00"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    SetLocal(c.h, c.m, c.s, c.ticks);
    auto object = GameObject::Create("Timers");
    auto timer = object->AddComponent<EventTimer>();
    timer->timerText = GameObject::Create("A", object.Get())->AddComponent<Text>();
    auto daily = object->AddComponent<TimeLeftDaily>();
    daily->countdownText = GameObject::Create("B", object.Get())->AddComponent<Text>();
    RunFrames(1);
    EXPECT_EQ(timer->timerText->text, c.want);
    EXPECT_EQ(daily->countdownText->text, c.want);
    GameObject::Destroy(object.Get());
    RunFrames(1);
  }
}

TEST_F(CountdownTest, TheDailyCountdownMovesOnAtMidnightAndCatchesUpAfterAHiddenPanel) {
  SetLocal(23, 59, 58, kFifthSecond);
  auto panel = GameObject::Create("Panel");
  auto daily = panel->AddComponent<TimeLeftDaily>();
  daily->countdownText = GameObject::Create("Label", panel.Get())->AddComponent<Text>();
  RunFrames(1);
  // At 23:59:58.2 there are 1.8 seconds left, shown as 1. The extra fifth keeps each later reading
  // away from the edge between two seconds.
  EXPECT_EQ(daily->countdownText->text, "00:00:01");
  Clock::Advance(1.0);
  RunFrames(61);  // one second of game time: one refresh
  EXPECT_EQ(daily->countdownText->text, "00:00:00");
  Clock::Advance(1.0);
  RunFrames(61);
  EXPECT_EQ(daily->countdownText->text, "23:59:59");
  EXPECT_EQ(FormatDate(daily->nextMidnight), "2026-05-03");

  panel->SetActive(false);
  Clock::Advance(3600.0);
  RunFrames(120);
  panel->SetActive(true);
  // No frame runs between showing the panel and this check, so the activation itself must write
  // the text: 23:59:59.8 less the hidden hour is 22:59:59.8.
  EXPECT_EQ(daily->countdownText->text, "22:59:59");
  Clock::Advance(1.0);
  RunFrames(61);
  EXPECT_EQ(daily->countdownText->text, "22:59:58");  // and it keeps counting

  // The clock set back a day: the span passes one day and only its hours are shown.
  Clock::Advance(-86400.0);
  RunFrames(61);
  // The clock reads 01:00:01.2 on 1 May again. The start of 3 May is 46:59:58.8 away, which
  // without its whole day reads 22:59:58.
  EXPECT_EQ(daily->countdownText->text, "22:59:58");
}

TEST_F(CountdownTest, WithoutALabelTheCountdownStillRuns) {
  SetLocal(23, 59, 59);
  auto daily = GameObject::Create("Panel")->AddComponent<TimeLeftDaily>();
  RunFrames(1);
  Clock::Advance(2.0);
  RunFrames(120);
  // The clock has passed midnight to 00:00:01 on 2 May, so the target must move on although there
  // is no text to write.
  EXPECT_EQ(FormatDate(daily->nextMidnight), "2026-05-03");
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

// Europe/Berlin: 29 March 2026 lasts 23 hours (02:00 becomes 03:00), 25 October 25 hours
// (03:00 becomes 02:00, so 02:30 comes twice). The countdowns count the real time left.
TEST_F(CountdownTest, OnDaylightSavingDaysBothCountTheRealTimeLeft) {
  TimeZoneScope berlin("Europe/Berlin");
  ASSERT_TRUE(berlin.Ok());
  struct Case {
    int month, day, h, m, s;  // universal time
    const char* wall;         // what the clock on the wall reads then
    const char* left;
  };
  // In universal time the midnight ending 29 March falls at 22:00, so 00:59:59 leaves 21:00:01,
  // where subtracting wall times would give 22:00:01. The midnight ending 25 October falls at
  // 23:00, so 22:00:01 the day before leaves 24:59:59.
  const Case cases[] = {
      {3, 28, 23, 30, 0, "2026-03-29T00:30:00+01:00", "22:30:00"},
      {3, 29, 0, 59, 59, "2026-03-29T01:59:59+01:00", "21:00:01"},
      {3, 29, 1, 0, 0, "2026-03-29T03:00:00+02:00", "21:00:00"},
      {3, 29, 10, 0, 0, "2026-03-29T12:00:00+02:00", "12:00:00"},
      {10, 24, 22, 0, 1, "2026-10-25T00:00:01+02:00", "24:59:59"},
      {10, 24, 23, 30, 0, "2026-10-25T01:30:00+02:00", "23:30:00"},
      {10, 25, 0, 30, 0, "2026-10-25T02:30:00+02:00", "22:30:00"},
      {10, 25, 1, 30, 0, "2026-10-25T02:30:00+01:00", "21:30:00"},
      {10, 25, 11, 0, 0, "2026-10-25T12:00:00+01:00", "12:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wall);
    Clock::SetInZoneForTests(
        DateTime::Make(2026, c.month, c.day, c.h, c.m, c.s, DateTimeKind::Utc));
    // The wall time and the offset in force (02:30 on 25 October reads alike twice).
    const int offset = Clock::LocalOffsetMinutes();
    // The first 19 characters hold the date and the time to the second. The single hour digit
    // after "+0" is enough for this zone's offsets of 60 and 120 minutes.
    const std::string wall =
        FormatRoundTrip(Clock::Now()).substr(0, 19) + "+0" + std::to_string(offset / 60) + ":00";
    ASSERT_EQ(wall, c.wall);
    auto object = GameObject::Create("Timers");
    auto timer = object->AddComponent<EventTimer>();
    timer->timerText = GameObject::Create("A", object.Get())->AddComponent<Text>();
    auto daily = object->AddComponent<TimeLeftDaily>();
    daily->countdownText = GameObject::Create("B", object.Get())->AddComponent<Text>();
    RunFrames(1);
    EXPECT_EQ(timer->timerText->text, c.left);
    EXPECT_EQ(daily->countdownText->text, c.left);
    GameObject::Destroy(object.Get());
    RunFrames(1);
  }
}

// A view shown for the first time, or shown again, has its countdown in the frame it opens.
TEST_F(CountdownTest, BothAreFilledInTheFrameTheirViewIsShown) {
  SetLocal(22, 30, 15);
  auto view = GameObject::Create("View");
  view->SetActive(false);
  auto timer = view->AddComponent<EventTimer>();
  timer->timerText = GameObject::Create("A", view.Get())->AddComponent<Text>();
  auto daily = view->AddComponent<TimeLeftDaily>();
  daily->countdownText = GameObject::Create("B", view.Get())->AddComponent<Text>();
  RunFrames(2);
  EXPECT_EQ(timer->timerText->text, "");
  view->SetActive(true);
  EXPECT_EQ(timer->timerText->text, "01:29:45");
  EXPECT_EQ(daily->countdownText->text, "01:29:45");
  view->SetActive(false);
  Clock::Advance(60.0);
  view->SetActive(true);
  // The minute that passed while the view was hidden is already taken off, again without a frame.
  EXPECT_EQ(timer->timerText->text, "01:28:45");
  EXPECT_EQ(daily->countdownText->text, "01:28:45");
}

}  // namespace
}  // namespace kavo::testing
