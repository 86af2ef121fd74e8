#pragma once

#include <string>

#include "platform/ui/font_style.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"

namespace kavo {

// A plain text label: UTF-8 text drawn in its rectangle.
class Text : public ComponentT<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;
};

}  // namespace kavo
