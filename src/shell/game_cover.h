#pragma once

#include <string>

#include "platform/routine.h"

namespace kavo {

// What covers the game so that the player cannot act on it: an open yes-or-no question, or a
// full-screen ad. Time-driven play (the build timer, auto-build) holds still while covered.
class GameCover {
 public:
  static bool Covered() { return !What().empty(); }
  // What covers the game ("the ad card", "the question RestartQuestion"), or "".
  static std::string What();
  // Waits `seconds` of game time that end with nothing covering the game: a wait that ends under
  // a question or an ad does not count, and starts again whole once the game shows.
  static Routine WaitUncoveredSeconds(float seconds);
};

}  // namespace kavo
