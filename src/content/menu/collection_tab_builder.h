#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The collection browser (ctx.panel): the set's name, progress and time, its quality icon, the
// previous and next arrows, Build or Reset, and the switch between box and model. Wires them
// into the menu controller (ctx.menu), which shows the set at ctx.modelStage.
class CollectionTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
