#pragma once

#include "platform/component.h"
#include "platform/date_time.h"
#include "platform/object.h"
#include "platform/ui/text.h"

namespace kavo {

// Shows the time left until the midnight it aims at, refreshed once a second; once that
// midnight has passed it aims at the following one.
class TimeLeftDaily : public ComponentT<TimeLeftDaily> {
 public:
  // May be missing: the countdown then runs without showing anything.
  Handle<Text> countdownText;
  DateTime nextMidnight;

  void OnFirstFrame() override;
  // A hidden panel stops the refresh; showing it again brings the countdown up to date.
  void OnEnable() override;

 private:
  void SetNextMidnight();
  void UpdateTimeToMidnight();
  void StartRefresh();

  bool started_ = false;
};

}  // namespace kavo
