/*
 * Drives the midnight countdown label with a one-second repeating refresh, aiming at a new
 * midnight whenever the current one is reached.
 */
#include "engagement/time_left_daily.h"

#include "engagement/event_timer.h"
#include "platform/clock.h"

namespace kavo {

void TimeLeftDaily::OnFirstFrame() {
  if (!started_)
    SetNextMidnight();
  started_ = true;
  StartRefresh();
}

void TimeLeftDaily::OnEnable() {
  // Shown: the countdown is filled in this frame, not at the first refresh.
  if (!started_) {
    SetNextMidnight();
    started_ = true;
  }
  StartRefresh();
}

void TimeLeftDaily::StartRefresh() {
  // Both OnEnable and OnFirstFrame get here, so the earlier repeat is cancelled to leave a single
  // one running.
  CancelRepeats();
  UpdateTimeToMidnight();
  RepeatEvery(1.0f, 1.0f, [this] { UpdateTimeToMidnight(); });
}

void TimeLeftDaily::SetNextMidnight() {
  // Any time on 31 March gives 1 April at 00:00.
  nextMidnight = Clock::Now().Date().AddDays(1);
}

void TimeLeftDaily::UpdateTimeToMidnight() {
  TimeSpan span = EventTimer::RealTimeUntil(nextMidnight);
  if (span.Ticks() <= 0) {
    SetNextMidnight();
    span = EventTimer::RealTimeUntil(nextMidnight);
  }
  if (Text* text = countdownText.Get())
    text->text = EventTimer::FormatTime(span);
}

}  // namespace kavo
