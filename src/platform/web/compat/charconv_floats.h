// Floating-point std::to_chars and std::from_chars for the web build, whose C++ library (from
// Debian's emscripten) has them only for integers. The same results as the standard's: the
// shortest digits that read back as the same value, and strict parsing without leading space or
// '+'. The web build includes this file first in every source; no other build sees it.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

namespace kavo_floats {

// Parsing at T's own width matters for the shortest search: a float rounded through double first
// could land on a neighbouring value.
template <class T>
T Read(const char* text, char** end) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, end);
  else
    return std::strtod(text, end);
}

// Tries growing precisions until the text reads back as the same value, then copies it out without
// a terminating NUL. With `plain`, the format is left open and the shorter of the fixed and
// scientific writings wins. NaN and the infinities are written by name before any search, since a
// NaN never compares equal to what was read back.
template <class T>
to_chars_result Write(char* first, char* last, T value, chars_format format, bool plain) {
  // Nine significant digits always identify a float and seventeen a double, so the search has a
  // bound.
  constexpr int kMost = sizeof(T) == sizeof(float) ? 9 : 17;
  char buffer[64];
  int n = 0;
  if (std::isnan(value)) {
    n = std::snprintf(buffer, sizeof buffer, "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    n = std::snprintf(buffer, sizeof buffer, "%s", value < 0 ? "-inf" : "inf");
  } else {
    const char* pattern = format == chars_format::scientific ? "%.*e"
                          : format == chars_format::fixed    ? "%.*f"
                                                             : "%.*g";
    for (int digits = plain || format == chars_format::general ? 1 : 0; digits <= kMost + 1;
         ++digits) {
      // The precision of %e counts the digits after the point, one fewer than the significant
      // digits; that of %g counts the significant digits themselves and that of %f the decimals.
      const int precision = format == chars_format::scientific ? digits - 1 : digits;
      if (format == chars_format::scientific && precision < 0)
        continue;
      n = std::snprintf(buffer, sizeof buffer, pattern, precision, static_cast<double>(value));
      if (format == chars_format::fixed) {
        // Fixed: the fewest decimals that read back.
        if (Read<T>(buffer, nullptr) == value)
          break;
        continue;
      }
      if (Read<T>(buffer, nullptr) == value)
        break;
    }
    if (plain) {
      // The shorter of the fixed and the scientific writing of the shortest digits.
      char fixed[400];
      int fn = 0;
      // A tiny value such as 1e-70 does not read back even with 60 decimals; its fixed text is
      // then 62 characters long, so the scientific one is chosen below.
      for (int decimals = 0; decimals <= 60; ++decimals) {
        fn = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (fn > 0 && Read<T>(fixed, nullptr) == value)
          break;
      }
      char sci[64];
      int sn = 0;
      for (int precision = 0; precision <= kMost; ++precision) {
        sn = std::snprintf(sci, sizeof sci, "%.*e", precision, static_cast<double>(value));
        if (Read<T>(sci, nullptr) == value)
          break;
      }
      // A tie goes to fixed: 0.001 and 1e-03 both take five characters, so "0.001" is written,
      // while 100000 loses to the shorter "1e+05".
      if (fn > 0 && fn <= sn) {
        std::memcpy(buffer, fixed, static_cast<size_t>(std::min<int>(fn + 1, sizeof buffer)));
        n = std::min<int>(fn, sizeof buffer - 1);
      } else {
        std::memcpy(buffer, sci, static_cast<size_t>(sn + 1));
        n = sn;
      }
    }
  }
  // Nothing is written unless the whole text fits; n leaves out the NUL, so a range of exactly n
  // characters is enough.
  if (n < 0 || n > last - first)
    return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc()};
}

template <class T>
from_chars_result Parse(const char* first, const char* last, T& value, chars_format format) {
  const char* p = first;
  // The C parser would skip leading space and take a '+', so the first character after an optional
  // '-' is checked here: " 1", "+1" and "-+1" are all refused. The letters let inf and nan
  // through.
  if (p < last && *p == '-')
    ++p;
  if (p >= last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' ||
                     *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  // The range need not end in a NUL, which the C parser needs. The copy is only ever cut at its
  // end, so offsets in it hold for the caller's text too.
  std::string text(first, last);
  // Hexadecimal is not part of these formats: "0x1" reads as 0 followed by "x1".
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    text.resize(static_cast<size_t>(p + 1 - first));
  // An exponent is not part of the fixed format: "1e5" gives 1 and stops at the 'e'.
  if (format == chars_format::fixed) {
    const size_t e = text.find_first_of("eE");
    if (e != std::string::npos)
      text.resize(e);
  }
  char* end = nullptr;
  errno = 0;
  const T parsed = Read<T>(text.c_str(), &end);
  if (end == text.c_str())
    return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // ERANGE may also be set for a subnormal result that is still usable, so only an overflow to
  // infinity or an underflow to zero counts as out of range. `value` then keeps what it had, as it
  // does after every failure.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
    return {stop, errc::result_out_of_range};
  value = parsed;
  return {stop, errc()};
}

}  // namespace kavo_floats

inline to_chars_result to_chars(char* first, char* last, float value) {
  return kavo_floats::Write(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return kavo_floats::Write(first, last, value, chars_format::general, true);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
  return kavo_floats::Write(first, last, value, format, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
  return kavo_floats::Write(first, last, value, format, false);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
  return kavo_floats::Parse(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
  return kavo_floats::Parse(first, last, value, format);
}

}  // namespace std
