#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace kavo {

// The game's one random source. A given seed gives the same sequence on every run and every
// machine (the engine and the ranges are computed here, not by the standard distributions).
// Unseeded, it starts from a seed taken from the system.
class Random {
 public:
  static void Seed(std::uint32_t seed);

  // A float in [min, max], both ends included. Reversed bounds are accepted; a non-finite
  // bound gives min.
  static float Range(float min, float max);
  // An integer in [min, max), the maximum excluded. min ≥ max gives min.
  static int Range(int min, int max);
  // A float in [0, 1], both ends included.
  static float Value();
  // A point inside the unit disc (length ≤ 1), evenly spread over its area.
  static glm::vec2 InsideUnitCircle();
};

}  // namespace kavo
