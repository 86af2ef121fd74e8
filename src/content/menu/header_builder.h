#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The bar across the top of the menu (ctx.panel): its backdrop and the game's title. The
// resource counters are added into the same bar by their own builder.
class HeaderBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
