#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The packs tab: the mystery box on the stage (shown instead of the collection's model while
// the tab is open), its open button, the quality badge, and the scene's reward table.
class PacksTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
