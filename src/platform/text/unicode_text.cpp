/*
 * Handles text as a list of code points: the two basic operations decode the UTF-8 input, work on
 * the list and encode the result. Normalize chains them, so its text is decoded and encoded twice.
 * No state is kept between calls.
 */
#include "platform/text/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <vector>

namespace kavo {

namespace {

std::vector<UChar32> Decode(std::string_view utf8) {
  std::vector<UChar32> out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  for (int32_t i = 0; i < length;) {
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    // U8_NEXT gives a negative value for a broken sequence. Its replacement takes three bytes in
    // UTF-8, so the result can be longer than the input.
    out.push_back(c < 0 ? 0xFFFD : c);
  }
  return out;
}

std::string Encode(const std::vector<UChar32>& text, std::size_t from, std::size_t to) {
  std::string out;
  out.reserve(to - from);
  for (std::size_t i = from; i < to; ++i) {
    uint8_t bytes[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool error = false;
    U8_APPEND(bytes, n, U8_MAX_LENGTH, text[i], error);
    if (!error)
      out.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace

std::string UnicodeText::Trim(std::string_view utf8) {
  const std::vector<UChar32> text = Decode(utf8);
  std::size_t from = 0, to = text.size();
  // The bound is tested first: for all-white text from reaches to, and the result is empty.
  while (from < to && u_isUWhiteSpace(text[from]))
    ++from;
  while (to > from && u_isUWhiteSpace(text[to - 1]))
    --to;
  return Encode(text, from, to);
}

std::string UnicodeText::ToLowerInvariant(std::string_view utf8) {
  std::vector<UChar32> text = Decode(utf8);
  for (UChar32& c : text)
    c = u_tolower(c);
  return Encode(text, 0, text.size());
}

std::string UnicodeText::Normalize(std::string_view utf8) {
  return ToLowerInvariant(Trim(utf8));
}

}  // namespace kavo
