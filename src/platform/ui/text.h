/*
 * Holds the settings of a plain label and adds each of them to a visual hash, after those of its
 * Graphic base.
 */
#pragma once

#include <string>

#include "platform/ui/font_style.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_anchor.h"
#include "platform/visual_hash.h"

namespace kavo {

// A plain text label: UTF-8 text drawn in its rectangle.
class Text : public ComponentT<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1.0f;

  // A new field must be added here too, or changing it leaves the hash as it was.
  void HashVisual(VisualHash& hash) const override {
    Graphic::HashVisual(hash);
    hash.Add(std::string_view(text));
    hash.Add(fontSize);
    hash.Add(static_cast<int>(alignment));
    hash.Add(static_cast<int>(fontStyle));
    hash.Add(lineSpacing);
  }
};

}  // namespace kavo
