#pragma once

#include <cstdint>

#include "content/scripted_player.h"
#include "platform/engine_system.h"

namespace kavo {

// Plays the open set to the end by itself, through the same pointer a player uses, then ends
// the run one second later (demonstrations and memory figures of the window game: --autoplay).
class AutoplaySystem : public EngineSystem {
 public:
  void OnFrameBegin() override;
  bool Done() const { return player_.Done(); }

 private:
  ScriptedPlayer player_;
  int framesDone_ = 0;
};

}  // namespace kavo
