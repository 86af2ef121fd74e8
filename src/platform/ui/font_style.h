/*
 * Face styles for text, with tests that count BoldItalic as both bold and italic.
 */
#pragma once

namespace kavo {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

inline bool IsBold(FontStyle s) {
  return s == FontStyle::Bold || s == FontStyle::BoldItalic;
}
inline bool IsItalic(FontStyle s) {
  return s == FontStyle::Italic || s == FontStyle::BoldItalic;
}

}  // namespace kavo
