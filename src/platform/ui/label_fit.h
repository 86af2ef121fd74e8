#pragma once

#include "platform/rect.h"
#include "platform/ui/styled_text.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace kavo {

// How a label sits in its rectangle as it is drawn: the size it was designed for, the size it
// is drawn at (an auto-sized label shrinks until its text fits) and whether the text stays
// inside. The renderer takes its settings from here, so what a check measures is what shows.
struct LabelFit {
  float designSize = 0.0f;
  float drawnSize = 0.0f;
  bool fits = true;  // every word within the width, every line within the height
  // The drawn size as a share of the design size.
  float Share() const { return designSize > 0.0f ? drawnSize / designSize : 1.0f; }

  // The layout settings a label is drawn with; `base` brings the font's metrics.
  static TextLayout::Settings SettingsOf(const Text& text, TextLayout::Settings base);
  static TextLayout::Settings SettingsOf(const StyledText& text, const Rect& rect,
                                         TextLayout::Settings base,
                                         const TextLayout::Measure& measure);
  static LabelFit Of(const Text& text, const Rect& rect, const TextLayout::Settings& base,
                     const TextLayout::Measure& measure);
  static LabelFit Of(const StyledText& text, const Rect& rect, const TextLayout::Settings& base,
                     const TextLayout::Measure& measure);
};

}  // namespace kavo
