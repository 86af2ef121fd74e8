#pragma once

#include "platform/gui/gui_style.h"

namespace kavo {

// The styles the debug GUI starts from.
struct GuiSkin {
  static constexpr int kDefaultFontSize = 13;

  GuiStyle window;
  GuiStyle button;
  GuiStyle label;
  GuiStyle box;

  // The skin in use (one per program; tests may change it).
  static GuiSkin& Current();
};

}  // namespace kavo
