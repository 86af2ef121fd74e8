#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The options tab (ctx.panel): music and sound volume, the language slider with its flag, the
// theme switch, a test sound, colour patterns and the full screen. The settings component itself
// sits on an object of its own under the canvas, so that the settings load at start-up whichever
// tab is open.
class OptionsTabBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
