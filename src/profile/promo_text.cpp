/*
 * Trims and lower-cases a code for comparison, so " AbC7\n" becomes "abc7".
 */
#include "profile/promo_text.h"

namespace kavo {

std::string NormalizePromoCode(const std::string& text) {
  const char* space = " \t\n\v\f\r";
  const std::size_t first = text.find_first_not_of(space);
  // Text of white space alone, like empty text, gives an empty code.
  if (first == std::string::npos)
    return "";
  const std::size_t last = text.find_last_not_of(space);
  std::string code = text.substr(first, last - first + 1);
  for (char& c : code)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return code;
}

}  // namespace kavo
