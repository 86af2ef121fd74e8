#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/gui/rect_offset.h"
#include "platform/ui/font_style.h"
#include "platform/ui/text_anchor.h"

namespace kavo {

// The look of a debug GUI element. A plain value: copy one from the skin and change it.
struct GuiStyle {
  std::string name;
  int fontSize = 0;  // 0 = the skin's default size
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  RectOffset padding;
  RectOffset margin;
  float fixedWidth = 0.0f;   // 0 = from the layout
  float fixedHeight = 0.0f;  // 0 = from the content
  bool wordWrap = false;
  glm::vec4 textColor{1.0f};
  glm::vec4 background{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kavo
