#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/gui/gui_style.h"
#include "platform/rect.h"

namespace kavo {

// One recorded element of a GUI pass, in GUI coordinates: pixels from the top-left corner of
// the screen, y down (the debug GUI's own convention, unlike the rest of the interface).
struct GuiElement {
  enum class Kind { Area, Button, Label, Space, FlexibleSpace, ScrollView, Horizontal };
  Kind kind = Kind::Label;
  std::string text;  // title, label or button text
  Rect rect;
  GuiStyle style;
  int depth = 0;  // nesting below the area
  // For a scroll view: the stored scroll position and the visible size.
  glm::vec2 scroll{0.0f};
};

}  // namespace kavo
