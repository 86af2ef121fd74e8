#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The shop tab: the four section buttons (Popular, Sets, Packs, Coins), each section's shelf of
// offers cloned from one slot template, and the promo box under them.
class ShopTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
