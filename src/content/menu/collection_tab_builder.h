#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The collection browser (ctx.panel): the set's name, progress and time, its quality icon, the
// previous and next arrows, Build or Reset, the switch between box and model, and for a locked
// set the lock with the way to get it. Wires them into the menu controller (ctx.menu), which
// shows the set at ctx.modelStage.
class CollectionTabBuilder {
 public:
  static void Build(const MenuContext& ctx);

 private:
  static void BuildLockedItem(const MenuContext& ctx, const nlohmann::json& layout,
                              const MenuTexts& texts);
};

}  // namespace kavo
