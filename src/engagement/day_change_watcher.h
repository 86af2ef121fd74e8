#pragma once

#include <string>

#include "platform/component.h"

namespace kavo {

// Watches the local date while a scene is open. When it changes (local midnight passed, or the
// device clock was moved to another day) the game does what a new visit does: the day's quests
// are drawn anew (or kept, for a clock set back), the calendar counts the visit and redraws its
// cells, so that the next day can be claimed. The countdowns move on by themselves.
class DayChangeWatcher : public ComponentT<DayChangeWatcher> {
 public:
  void OnCreate() override;
  void OnFrame() override;

  // The date the watcher last saw, "yyyy-MM-dd".
  const std::string& WatchedDate() const { return watched_; }

  // What a new day brings, as at a new visit; also for callers that know the day changed.
  static void RenewForNewDay();

 private:
  std::string watched_;
};

}  // namespace kavo
