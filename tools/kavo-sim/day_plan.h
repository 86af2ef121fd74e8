#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/date_time.h"

namespace kavo::sim {

// What the simulated player does on one day, all of it drawn from the run's seed.
struct DayPlan {
  int day = 1;
  std::string dataDir;
  // The device's local date and time when the game opens, and its offset from universal time
  // (none: the time zone's rules give it).
  DateTime openedAt;
  std::optional<int> utcOffsetMinutes = 0;
  // The opening date in days from the first day's.
  int dateIndex = 0;
  double minutes = 10.0;
  std::uint32_t seed = 1;
  // The frame at which the game is killed, if it is this day.
  std::optional<std::uint64_t> killFrame;
  // A promo code to redeem today (empty: none).
  std::string promoCode;
  // What the code pays, as the promo table says: "Coins" or "Pieces", and how many.
  std::string promoRewardType;
  int promoAmount = 0;
  // Chances, per set built, of leaving it unfinished and of calling in auto-build (with the
  // rewarded ad when there are no pieces).
  double quitMidSet = 0.25;
  double autoBuild = 0.4;
};

}  // namespace kavo::sim
