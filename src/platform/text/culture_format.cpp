/*
 * Writes a float by taking its shortest round-trip digits, arranging them by hand as a plain or
 * exponent decimal in ASCII, and letting ICU put that string into the culture's digits and signs.
 * Culture names pass through LocaleId first, so ICU gets a cleaned locale id. The one shared state
 * is the chosen culture, read and written under a mutex; while none is chosen, the environment is
 * read on each query.
 */
#include "platform/text/culture_format.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/log.h"

namespace kavo {

namespace {

std::mutex cultureMutex;
std::optional<std::string> chosenCulture;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// LC_ALL overrides LC_NUMERIC, which overrides LANG. A variable set to an empty string counts as
// unset.
std::string SystemNumericLocale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (std::string v = Env(name); !v.empty())
      return v;
  return "C";
}

// The culture's way of writing a plain decimal number given as ASCII digits ("-1234.5").
std::string FormatDecimal(const std::string& decimal, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  // Unlimited precision matters: ICU's default keeps six decimals and would cut 0.000012345 short.
  auto formatter = icu::number::NumberFormatter::withLocale(locale)
                       .grouping(UNUM_GROUPING_OFF)
                       .precision(icu::number::Precision::unlimited());
  // The digits go in as text because widening the float 0.1 to double would bring out
  // 0.10000000149011612.
  icu::UnicodeString text =
      formatter
          .formatDecimal(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())),
                         status)
          .toString(status);
  if (U_FAILURE(status)) {
    Log::Warning(std::string("CultureFormat: ICU could not write ") + decimal + ": " +
                 u_errorName(status));
    return decimal;
  }
  std::string out;
  text.toUTF8String(out);
  return out;
}

std::string FormatNonFinite(double value, const icu::Locale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text =
      icu::number::NumberFormatter::withLocale(locale).formatDouble(value, status).toString(status);
  if (U_FAILURE(status))
    return std::isnan(value) ? "NaN" : (value < 0 ? "-∞" : "∞");
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string CultureFormat::CurrentCulture() {
  std::lock_guard lock(cultureMutex);
  return chosenCulture ? *chosenCulture : SystemNumericLocale();
}

void CultureFormat::SetCurrentCulture(std::string_view culture) {
  std::lock_guard lock(cultureMutex);
  if (culture.empty())
    chosenCulture.reset();
  else
    chosenCulture = std::string(culture);
}

std::string CultureFormat::LocaleId(std::string_view culture) {
  std::string id;
  for (char c : culture) {
    if (c == '.' || c == '@')
      break;
    id += c == '-' ? '_' : c;
  }
  // The encoding is already cut off here, so "C.UTF-8" counts as "C" too.
  if (id.empty() || id == "C" || id == "POSIX")
    return "en";
  icu::Locale locale(id.c_str());
  if (locale.isBogus() || locale.getLanguage()[0] == '\0')
    return "en";
  return locale.getName();
}

std::string CultureFormat::General(float value) {
  return General(value, CurrentCulture());
}

std::string CultureFormat::General(float value, std::string_view culture) {
  const icu::Locale locale(LocaleId(culture).c_str());
  // This must come first: infinity and NaN have no exponent part for the parsing below to find.
  if (!std::isfinite(value))
    return FormatNonFinite(static_cast<double>(value), locale);
  // The shortest digits that read back as this float, as d.ddddde±x.
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc())
    return "0";
  const std::string sci(buffer, end);
  // Splits the scientific form: -1234.5 arrives as "-1.2345e+03" and leaves digits "12345" and
  // exponent 3.
  const std::size_t e = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.')
      digits += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);
  // Returning before the sign is added makes negative zero "0".
  if (value == 0.0f)
    return FormatDecimal("0", locale);

  std::string decimal = negative ? "-" : "";
  // Plain form runs from 0.00001 to just below 1e9, which itself becomes "1E+09".
  if (exponent >= 9 || exponent < -5) {
    // Exponent form: the mantissa in the culture's writing, then E+XX.
    decimal += digits.substr(0, 1);
    if (digits.size() > 1)
      decimal += "." + digits.substr(1);
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2)
      power.insert(0, "0");
    return FormatDecimal(decimal, locale) + (exponent < 0 ? "E-" : "E+") + power;
  }
  if (exponent < 0) {
    // 0.0125 has digits "125" and exponent -2, so one zero follows the point.
    decimal += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // With exponent 3, four digits are whole: "15" is padded to "1500", while "12345" splits into
    // "1234.5".
    if (digits.size() <= whole) {
      decimal += digits + std::string(whole - digits.size(), '0');
    } else {
      decimal += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  }
  return FormatDecimal(decimal, locale);
}

}  // namespace kavo
