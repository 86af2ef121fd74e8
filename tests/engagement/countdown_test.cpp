/*
 * Pins the clock to a chosen local time, runs frames and compares the label text of two countdowns
 * to midnight, EventTimer and TimeLeftDaily. Two kinds of time are moved separately:
 * Clock::Advance shifts the time of day, while RunFrames passes the game time that makes a
 * countdown refresh. A test therefore advances the clock first and then runs enough frames for a
 * refresh before it reads the text.
 */
#include "engagement/event_timer.h"
#include "engagement/time_left_daily.h"
#include "engagement_fixture.h"

namespace kavo::testing {
namespace {

class CountdownTest : public EngagementTest {
 protected:
  // Local time h:m:s plus ticks, on 1 May, at offset +03:00.
  static void SetLocal(int h, int m, int s, std::int64_t ticks = 0) {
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
  // Fractions are cut off, not rounded: half a second after midnight leaves 23:59:59.5 and shows
  // 23:59:59, and one tick before midnight shows 00:00:00.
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
  // The extra fifth keeps the clock off the edge of a second. The time left runs 1.8, then 0.8,
  // then 23:59:59.8 once 2 May has begun, so the next midnight is 3 May.
  SetLocal(23, 59, 58, kFifthSecond);
  auto panel = GameObject::Create("Panel");
  auto daily = panel->AddComponent<TimeLeftDaily>();
  daily->countdownText = GameObject::Create("Label", panel.Get())->AddComponent<Text>();
  RunFrames(1);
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
  // Read without running a frame: showing the panel must refresh the text at once. The clock is at
  // 01:00:00.2.
  EXPECT_EQ(daily->countdownText->text, "22:59:59");
  Clock::Advance(1.0);
  RunFrames(61);
  EXPECT_EQ(daily->countdownText->text, "22:59:58");  // and it keeps counting

  // The clock set back a day: the span passes one day and only its hours are shown.
  Clock::Advance(-86400.0);
  // From 01:00:01.2 on 1 May to the kept midnight of 3 May is one day and 22:59:58.8.
  RunFrames(61);
  EXPECT_EQ(daily->countdownText->text, "22:59:58");
}

TEST_F(CountdownTest, WithoutALabelTheCountdownStillRuns) {
  SetLocal(23, 59, 59);
  auto daily = GameObject::Create("Panel")->AddComponent<TimeLeftDaily>();
  RunFrames(1);
  Clock::Advance(2.0);
  RunFrames(120);
  EXPECT_EQ(FormatDate(daily->nextMidnight), "2026-05-03");
  EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace kavo::testing
