#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "human_pace.h"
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
  // The game time of the day's play (seconds after the menu first shows) at which the game is
  // killed, if it is this day; a day that ends sooner is killed as it ends.
  std::optional<double> killAt;
  // A person's pace (search, drag and menu times), or the instant one when empty.
  std::optional<HumanPace> pace;
  // A promo code to redeem today (empty: none).
  std::string promoCode;
  // What the code pays, as the promo table says: "Coins" or "Pieces", and how many.
  std::string promoRewardType;
  int promoAmount = 0;
  // Chances, per set built, of leaving it unfinished and of calling in auto-build (with the
  // rewarded ad when there are no pieces).
  double quitMidSet = 0.25;
  double autoBuild = 0.4;
  // What the shop asks for what the player buys (coins), as the shop table says: the sets it
  // sells on their own, a pack, the starter bundle.
  struct SetOffer {
    std::string id;
    int set = 0, price = 0;
  };
  std::vector<SetOffer> setOffers;
  // The sets a pack can hold: packs are bought while one of them is missing.
  std::vector<int> packSets;
  int packPrice = 45, starterPrice = 60;
  // Purchases a day at most.
  int buysADay = 8;
};

}  // namespace kavo::sim
