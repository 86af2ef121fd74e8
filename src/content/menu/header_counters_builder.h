#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The coin, pack and auto-build piece counters in the header, and the coin-effect manager whose
// icons fly from the middle of the screen up into the coin and pack counters.
class HeaderCountersBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
