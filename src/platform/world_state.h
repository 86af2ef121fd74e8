#pragma once

namespace kavo {

// The game's own state for one world (its profile, the run's choices): the engine owns one such
// object per world without knowing its type. It is made on first use and destroyed with the
// world, after every object of the world, so that a new world is a new game.
class WorldState {
 public:
  WorldState() = default;
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;
  virtual ~WorldState() = default;
};

}  // namespace kavo
