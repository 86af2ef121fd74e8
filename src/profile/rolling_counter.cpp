/*
 * Shows a profile number in a text label and rolls it to its new value when the profile changes.
 * OnFirstFrame writes the value at once and subscribes; each change event then runs
 * AnimateToTarget, which starts the AnimateCounter routine. Both share currentValue, the number
 * now on the label, and runningRoll_, the routine to stop.
 */
#include "profile/rolling_counter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/game_object.h"
#include "platform/time.h"

namespace kavo {

void RollingCounter::Write() {
  if (Text* label = text.Get())
    label->text = std::to_string(currentValue);
}

void RollingCounter::OnFirstFrame() {
  currentValue = ProfileValue();
  Write();
  // The handler holds a Handle and checks it, so an event does not touch a counter that is gone.
  subscription_ = ChangeEvent().Subscribe([self = Handle<RollingCounter>(this)] {
    if (RollingCounter* counter = self.Get())
      counter->AnimateToTarget();
  });
}

void RollingCounter::OnDestroy() {
  ChangeEvent().Unsubscribe(subscription_);
  subscription_ = 0;
}

void RollingCounter::AnimateToTarget() {
  const std::int32_t target = ProfileValue();
  // The old roll is stopped first, otherwise two routines would write currentValue in turn.
  if (runningRoll_)
    StopRoutine(*runningRoll_);
  runningRoll_.reset();
  // A counter that is switched off cannot roll: it shows the value at once.
  if (!gameObject().ActiveInHierarchy() || !Enabled()) {
    currentValue = target;
    Write();
    return;
  }
  runningRoll_ = StartRoutine(AnimateCounter(target));
}

// For example, 0 to 5 at t 0.5 gives 2.5, which rounds to 2, while 0 to 3 gives 1.5, also 2.
std::int32_t RollingCounter::RollValue(std::int32_t start, std::int32_t target, float t) {
  const float value =
      static_cast<float>(start) + (static_cast<float>(target) - static_cast<float>(start)) * t;
  // The default rounding mode rounds halves to even.
  const double rounded = std::nearbyint(static_cast<double>(value));
  return static_cast<std::int32_t>(
      std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                 static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

Routine RollingCounter::AnimateCounter(std::int32_t target) {
  // Starting from the shown number lets an interrupted roll go on without a jump.
  const std::int32_t start = currentValue;
  if (start == target) {
    runningRoll_.reset();
    co_return;
  }
  // An infinite or NaN duration becomes 0, which skips the loop and shows the target directly.
  const float duration = std::isfinite(animationDuration) ? animationDuration : 0.0f;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += Time::DeltaTime();
    const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const float value =
        static_cast<float>(start) + (static_cast<float>(target) - static_cast<float>(start)) * t;
    // Nearest whole number, halves to the even neighbour; kept inside 32 bits.
    const double rounded = std::nearbyint(static_cast<double>(value));
    currentValue = static_cast<std::int32_t>(
        std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
    Write();
    co_await NextFrame{};
  }
  // Written exactly, since a float cannot hold every large integer: 16777217 would come out as
  // 16777216.
  currentValue = target;
  Write();
  runningRoll_.reset();
}

}  // namespace kavo
