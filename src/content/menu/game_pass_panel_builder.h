#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The game-pass panel of the rewards tab: its title, the level line in the player's language
// and the slider that fills with the experience of the current level.
class GamePassPanelBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
