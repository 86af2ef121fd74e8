#pragma once

// What the economy must give each simulated player, checked on the days of a run: a change of
// a table that breaks it names the figure that moved.

#include <optional>
#include <string>
#include <vector>

#include "balance_report.h"

namespace kavo::sim {

struct BalanceGoals {
  // The collection completes within these days (inclusive).
  std::optional<int> completeFrom, completeBy;
  // At least `share` of the sets are owned by `shareBy`.
  std::optional<int> shareBy;
  double share = 0;
  // Every day before the collection completes opens with an unbuilt set in reach.
  bool noIdleDay = true;
  // While sets are missing, coins never exceed what the shop could take in three days.
  bool coinsWithinShop = true;
};

// The goals of the three players: 3, 10 and 30 minutes a day; any other pace gets the two
// that hold for every player.
BalanceGoals GoalsFor(double minutesPerDay);

// One line per goal that does not hold, naming the figure; empty when all hold.
std::vector<std::string> BalanceBreaks(const std::vector<SimDay>& days, const BalanceGoals& goals);

}  // namespace kavo::sim
