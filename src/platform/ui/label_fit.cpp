/*
 * Turns a label's fields into layout settings and checks whether its text stays inside its
 * rectangle. Both Of overloads get their settings from the matching SettingsOf, so the check
 * measures with what a caller of SettingsOf receives. The base is taken by value, and fields not
 * set here, such as the font's metrics, keep its values.
 */
#include "platform/ui/label_fit.h"

namespace kavo {

TextLayout::Settings LabelFit::SettingsOf(const Text& text, TextLayout::Settings base) {
  base.fontSize = text.fontSize;
  base.color = text.color;
  base.italic = IsItalic(text.fontStyle);
  base.bold = IsBold(text.fontStyle);
  base.alignment = text.alignment;
  base.lineSpacing = text.lineSpacing;
  base.wrap = true;
  return base;
}

TextLayout::Settings LabelFit::SettingsOf(const StyledText& text, const Rect& rect,
                                          TextLayout::Settings base,
                                          const TextLayout::Measure& measure) {
  base.fontSize = text.fontSize;
  base.color = text.color;
  base.italic = IsItalic(text.fontStyle);
  base.bold = IsBold(text.fontStyle);
  base.alignment = text.alignment;
  base.richText = text.richText;
  base.wrap = text.wordWrapping;
  base.characterSpacing = text.characterSpacing;
  // Must come after the assignments above, since FitSize is handed their style, wrapping and
  // spacing; its result replaces the plain fontSize.
  if (text.autoSize)
    base.fontSize =
        TextLayout::FitSize(text.text, rect, base, measure, text.fontSizeMin, text.fontSizeMax);
  return base;
}

LabelFit LabelFit::Of(const Text& text, const Rect& rect, const TextLayout::Settings& base,
                      const TextLayout::Measure& measure) {
  const TextLayout::Settings s = SettingsOf(text, base);
  LabelFit fit;
  fit.designSize = text.fontSize;
  fit.drawnSize = s.fontSize;
  // An empty text counts as fitting without being measured, whatever the rectangle.
  fit.fits = text.text.empty() || TextLayout::Fits(text.text, rect, s, measure);
  return fit;
}

LabelFit LabelFit::Of(const StyledText& text, const Rect& rect, const TextLayout::Settings& base,
                      const TextLayout::Measure& measure) {
  const TextLayout::Settings s = SettingsOf(text, rect, base, measure);
  LabelFit fit;
  // An auto-sized label is designed for the largest size it may take.
  fit.designSize = text.autoSize ? text.fontSizeMax : text.fontSize;
  // For an auto-sized label this is the fitted size: 30 against a maximum of 40 makes Share()
  // 0.75.
  fit.drawnSize = s.fontSize;
  fit.fits = text.text.empty() || TextLayout::Fits(text.text, rect, s, measure);
  return fit;
}

}  // namespace kavo
