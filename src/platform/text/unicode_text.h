#pragma once

#include <string>
#include <string_view>

namespace kavo {

// Culture-independent handling of any Unicode text (UTF-8 in and out; broken byte sequences
// read as U+FFFD). Used where typed text is compared with configured text (promo codes).
class UnicodeText {
 public:
  // Removes white space (every Unicode White_Space character) at both ends.
  static std::string Trim(std::string_view utf8);
  // Lower case by the invariant, one-to-one mapping of each character ("İ" → "i", "Ä" → "ä",
  // "Σ" → "σ"), the same on every machine whatever its language.
  static std::string ToLowerInvariant(std::string_view utf8);
  // Trim, then lower case.
  static std::string Normalize(std::string_view utf8);
};

}  // namespace kavo
