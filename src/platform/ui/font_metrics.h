#pragma once

#include "platform/ui/text_layout.h"

namespace kavo {

// What the interface needs of its fonts to lay text out: the width of a line and the metrics
// per unit of font size of the regular and the bold face. A backend fills it from the fonts it
// draws with; without `measure` there is no font and no text is drawn.
struct FontMetrics {
  TextLayout::Measure measure;
  TextLayout::Settings regular;
  TextLayout::Settings bold;

  bool Loaded() const { return static_cast<bool>(measure); }
  // The layout settings of a face with its metrics and nothing else set.
  const TextLayout::Settings& Base(bool boldFace) const { return boldFace ? bold : regular; }
  float Measure(std::string_view text, float size, bool boldFace = false) const {
    return measure ? measure(text, size, boldFace) : 0.0f;
  }
};

}  // namespace kavo
