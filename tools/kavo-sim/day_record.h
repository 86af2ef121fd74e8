#pragma once

namespace kavo::sim {

// What one simulated day ended with: the figures of its day line.
struct DayRecord {
  int day = 0;
  long long coins = 0, packs = 0, pieces = 0;
  int level = 0, exp = 0, setsUnlocked = 0, setsComplete = 0, setsTotal = 0, questsClaimed = 0,
      calendarWeek = 0, calendarDay = 0, problems = 0;
  double minutesPlayed = 0;
};

}  // namespace kavo::sim
