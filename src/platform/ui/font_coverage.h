#pragma once

#include <string_view>
#include <vector>

namespace kavo {

// The letters the interface fonts carry: Basic Latin, Latin-1 and Latin Extended-A letters and
// signs, Cyrillic, general punctuation (dashes, quotes, ellipsis), arrows, geometric shapes
// (the ▲ ▼ of lists) and dingbats (✓). A text with anything else shows a gap.
class FontCoverage {
 public:
  struct Range {
    char32_t first;
    int count;
  };
  static const std::vector<Range>& Ranges();
  // A line break is fine too: labels wrap on it.
  static bool CanDraw(char32_t c);

  // Reads one code point of UTF-8 at `pos` and moves past it; false at a malformed sequence
  // (then `pos` moves past one byte).
  static bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& out);
};

}  // namespace kavo
