#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The promo-code box: a caption, the input field and the activate button, at the foot of the
// panel it is given.
class PromoBoxBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
