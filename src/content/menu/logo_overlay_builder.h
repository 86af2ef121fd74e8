#pragma once

#include "content/menu/menu_context.h"

namespace kavo {

// The start-up overlay over the whole screen (ctx.panel, on a canvas above every other): black
// backdrop, the logo and a line of text, run by LogoAppearance once per run.
class LogoOverlayBuilder {
 public:
  static void Build(const MenuContext& ctx);
};

}  // namespace kavo
