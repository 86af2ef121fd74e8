/*
 * Picks economy targets for a pace of play and checks a finished run against them. BalanceBreaks
 * adds a sentence for each breach it meets, so one run can return several. Rows must be in
 * ascending day order, since the last one tells how long the run was.
 */
#include "balance_goals.h"

#include <cmath>

namespace kavo::sim {

BalanceGoals GoalsFor(double minutesPerDay) {
  BalanceGoals goals;
  // The pace is compared exactly, so 9.5 matches no branch and keeps the defaults of BalanceGoals.
  if (minutesPerDay == 10) {
    goals.completeFrom = 35;
    goals.completeBy = 50;
  } else if (minutesPerDay == 3) {
    goals.shareBy = 90;
    goals.share = 0.8;
  } else if (minutesPerDay == 30) {
    // Without completeBy, a run that never completes does not break this goal; completing on day
    // 13 does.
    goals.completeFrom = 14;
  }
  return goals;
}

std::vector<std::string> BalanceBreaks(const std::vector<SimDay>& days, const BalanceGoals& goals) {
  std::vector<std::string> breaks;
  if (days.empty())
    return {"no day was played"};
  const int last = days.back().day;
  const std::optional<int> complete = CollectionCompleteDay(days);
  const std::string range =
      "day " + std::to_string(goals.completeFrom.value_or(1)) +
      (goals.completeBy ? " to " + std::to_string(*goals.completeBy) : " or later");
  if (complete) {
    if ((goals.completeFrom && *complete < *goals.completeFrom) ||
        (goals.completeBy && *complete > *goals.completeBy))
      breaks.push_back("the collection completes on day " + std::to_string(*complete) +
                       ", the goal is " + range);
  } else if (goals.completeBy) {
    // With a goal of day 50, a run ending on day 60 missed it, while one ending on day 40 stopped
    // too early to tell.
    breaks.push_back(last >= *goals.completeBy
                         ? "the collection is not complete by day " + std::to_string(last) +
                               ", the goal is " + range
                         : "the run stops on day " + std::to_string(last) + ", before day " +
                               std::to_string(*goals.completeBy));
  }
  if (goals.shareBy) {
    const std::optional<int> day = ShareUnlockedDay(days, goals.share);
    const int percent = static_cast<int>(std::lround(goals.share * 100));
    if (!day || *day > *goals.shareBy) {
      int owned = 0, total = 0;
      for (const SimDay& d : days)
        if (d.day <= *goals.shareBy) {
          owned = d.setsUnlocked;
          total = d.setsTotal;
        }
      if (last < *goals.shareBy)
        breaks.push_back("the run stops on day " + std::to_string(last) + ", before day " +
                         std::to_string(*goals.shareBy));
      else
        breaks.push_back(std::to_string(owned) + " of " + std::to_string(total) +
                         " sets are owned on day " + std::to_string(*goals.shareBy) +
                         ", the goal is " + std::to_string(percent) + " %");
    }
  }
  for (const SimDay& d : days) {
    // The completing day and those after it skip both daily checks. Without the test for a total
    // above 0, a row with 0 of 0 sets would count as complete.
    if (d.setsTotal > 0 && d.setsComplete >= d.setsTotal)
      break;
    if (goals.noIdleDay && d.inReach == 0)
      breaks.push_back("day " + std::to_string(d.day) +
                       " opens with nothing in reach: no owned set to build, no coins for a set");
    // A shopThreeDays of 0 turns this check off; at 600, 600 coins pass and 601 break it.
    if (goals.coinsWithinShop && d.shopThreeDays > 0 && d.coins > d.shopThreeDays)
      breaks.push_back("day " + std::to_string(d.day) + " ends with " + std::to_string(d.coins) +
                       " coins, more than the " + std::to_string(d.shopThreeDays) +
                       " the shop could take in three days");
  }
  return breaks;
}

}  // namespace kavo::sim
