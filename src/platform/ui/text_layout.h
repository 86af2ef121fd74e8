#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/rect.h"
#include "platform/ui/text_anchor.h"

namespace kavo {

// Lays out interface text inside a rectangle: inline style tags (<b>, <i>, <color=#rrggbb[aa]>,
// <size=n> and their closing tags) when rich text is on, hard line breaks, word wrapping at the
// rectangle's width (a word longer than a line is broken between letters), line spacing, letter
// spacing, alignment, and auto-sizing (the largest size in a range at which the text fits).
// Works in the rectangle's own units with y up; the font's metrics come from the caller, so the
// same layout serves any renderer.
class TextLayout {
 public:
  // Width of a piece of text (no line breaks) at a font size, bold or not.
  using Measure = std::function<float(std::string_view text, float size, bool bold)>;

  struct Settings {
    float fontSize = 14.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
    bool italic = false;
    bool richText = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Extra advance after each letter, in hundredths of the font size.
    float characterSpacing = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Font metrics per unit of font size.
    float ascent = 0.76f;
    float descent = 0.24f;
    float lineHeight = 1.16f;
  };

  // A piece of one style on one line; origin is the left end of its baseline.
  struct Run {
    std::string text;
    glm::vec2 origin{0.0f};
    float size = 14.0f;
    glm::vec4 color{1.0f};
    bool bold = false;
    bool italic = false;
    float width = 0.0f;
  };

  struct Result {
    std::vector<Run> runs;
    int lineCount = 0;
    glm::vec2 size{0.0f};    // of the laid-out block
    float fontSize = 0.0f;   // the size used (auto-sizing picks one)
    bool brokeWord = false;  // a word longer than a line was broken between letters
  };

  static Result Layout(std::string_view text, const Rect& rect, const Settings& settings,
                       const Measure& measure);
  // True when the text at the settings' size stays inside the rectangle: every line within its
  // width (no word broken between letters) and every line within its height.
  static bool Fits(std::string_view text, const Rect& rect, const Settings& settings,
                   const Measure& measure);
  // The largest size within [minSize, maxSize] (to a tenth) at which the text fits the
  // rectangle without breaking a word between letters; minSize when nothing fits.
  static float FitSize(std::string_view text, const Rect& rect, Settings settings,
                       const Measure& measure, float minSize, float maxSize);
  // Parses "#rgb", "#rrggbb" or "#rrggbbaa" (and a few colour names); false otherwise.
  static bool ParseColor(std::string_view text, glm::vec4& out);
};

}  // namespace kavo
