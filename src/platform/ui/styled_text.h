#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/ui/font_style.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"
#include "platform/visual_hash.h"

namespace kavo {

// A styled text label: like a plain label, plus inline style tags (<b>, <i>, <color=#rrggbb>,
// <size=n>) when richText is on, word wrapping, auto-sizing between two font sizes and an
// outline. A distinct type from Text: a lookup for one never finds the other.
class StyledText : public ComponentT<StyledText, Graphic> {
 public:
  std::string text;
  float fontSize = 36.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  bool richText = true;
  bool wordWrapping = true;
  bool autoSize = false;
  float fontSizeMin = 18.0f;
  float fontSizeMax = 72.0f;
  float characterSpacing = 0.0f;
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  void HashVisual(VisualHash& hash) const override {
    Graphic::HashVisual(hash);
    hash.Add(std::string_view(text));
    hash.Add(glm::vec4(fontSize, fontSizeMin, fontSizeMax, characterSpacing));
    hash.Add(static_cast<int>(alignment));
    hash.Add(static_cast<int>(fontStyle));
    hash.Add(richText);
    hash.Add(wordWrapping);
    hash.Add(autoSize);
    hash.Add(outlineWidth);
    hash.Add(outlineColor);
  }
};

}  // namespace kavo
