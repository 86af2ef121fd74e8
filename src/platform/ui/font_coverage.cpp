/*
 * Answers from a fixed table whether a character can be drawn, and reads UTF-8 strictly, one code
 * point per call. The two parts share no state.
 */
#include "platform/ui/font_coverage.h"

namespace kavo {

const std::vector<FontCoverage::Range>& FontCoverage::Ranges() {
  // Each entry is a first code point and a count: {0x20, 0x5F} covers 0x20 to 0x7E.
  static const std::vector<Range> ranges{{0x20, 0x5F},   {0xA0, 0x60},   {0x100, 0x80},
                                         {0x400, 0x100}, {0x2010, 0x30}, {0x2190, 0x70},
                                         {0x25A0, 0x60}, {0x2700, 0xC0}};
  return ranges;
}

bool FontCoverage::CanDraw(char32_t c) {
  // A line break lies outside the ranges but still counts as drawable.
  if (c == U'\n')
    return true;
  for (const Range& r : Ranges())
    if (c >= r.first && c < r.first + static_cast<char32_t>(r.count))
      return true;
  return false;
}

bool FontCoverage::NextCodePoint(std::string_view text, std::size_t& pos, char32_t& out) {
  // Needs pos < text.size(). A bad lead byte, a cut-off sequence or a bad continuation leaves pos
  // just after the lead; a value rejected at the end leaves it after the whole sequence. out is
  // set only on success.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) {
    out = lead;
    return true;
  }
  const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
  if (extra < 0 || pos + static_cast<std::size_t>(extra) > text.size())
    return false;
  // Keeps the lead's payload bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives 0xE9.
  char32_t cp = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const auto cc = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((cc & 0xC0) != 0x80)
      return false;
    cp = (cp << 6) | (cc & 0x3F);
  }
  pos += static_cast<std::size_t>(extra);
  // Overlong forms, surrogates and values past Unicode are not text.
  static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
    return false;
  out = cp;
  return true;
}

}  // namespace kavo
