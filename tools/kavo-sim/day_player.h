#pragma once

#include "day_plan.h"

namespace kavo::sim {

// Plays one day in this process: opens the game at the plan's time, plays it through the
// interface and quits. Reports to the file descriptor `report`, one message a line:
//   state JSON      the profile as the game holds it, each time it changed (as kavo-save dumps)
//   problem TEXT    something the game did wrong, seen while playing
//   error TEXT      an error line of the game's log
//   end SETS_COMPLETE SETS_TOTAL MINUTES   the day is over and the game has shut down
// Returns the process's exit status.
int PlayDay(const DayPlan& plan, int report);

}  // namespace kavo::sim
