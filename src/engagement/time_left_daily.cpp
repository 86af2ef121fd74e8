/*
 * Counts down to a stored midnight, which must be set before the repeating refresh starts.
 */
#include "engagement/time_left_daily.h"

#include "engagement/event_timer.h"
#include "platform/clock.h"

namespace kavo {

void TimeLeftDaily::OnFirstFrame() {
  SetNextMidnight();
  started_ = true;
  StartRefresh();
}

void TimeLeftDaily::OnEnable() {
  // Before the first frame there is no target yet, so OnFirstFrame starts the refresh.
  if (started_)
    StartRefresh();
}

void TimeLeftDaily::StartRefresh() {
  // Keeps repeated enables from stacking up refreshes.
  CancelRepeats();
  UpdateTimeToMidnight();
  RepeatEvery(1.0f, 1.0f, [this] { UpdateTimeToMidnight(); });
}

void TimeLeftDaily::SetNextMidnight() {
  nextMidnight = Clock::Now().Date().AddDays(1);
}

void TimeLeftDaily::UpdateTimeToMidnight() {
  TimeSpan span = nextMidnight - Clock::Now();
  if (span.Ticks() <= 0) {
    SetNextMidnight();
    span = nextMidnight - Clock::Now();
  }
  if (Text* text = countdownText.Get())
    text->text = EventTimer::FormatTime(span);
}

}  // namespace kavo
