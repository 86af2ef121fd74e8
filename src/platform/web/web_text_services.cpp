// Text services of a browser build: the browser's own Intl and Unicode tables take ICU's place
// behind the same classes (number formats, language names, case mapping, white space).
#include <emscripten.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "platform/text/culture_format.h"
#include "platform/text/language_names.h"
#include "platform/text/unicode_text.h"

namespace kavo {
namespace {

// A string made by the page, handed over in memory the game frees.
std::string Take(char* text) {
  if (!text)
    return {};
  std::string out(text);
  std::free(text);
  return out;
}

// Runs one named text operation in the page. The result is allocated on the game's heap with room
// for its NUL, and the caller has to free it, which Take does.
EM_JS(char*, kavo_intl_result, (const char* op, const char* arg), {
  const out = Module.kavoIntl(UTF8ToString(op), UTF8ToString(arg));
  const size = lengthBytesUTF8(out) + 1;
  const p = _malloc(size);
  stringToUTF8(out, p, size);
  return p;
});

// The view may not end in a NUL, so it is copied into a string before its pointer is passed on.
std::string Intl(const char* op, std::string_view arg) {
  return Take(kavo_intl_result(op, std::string(arg).c_str()));
}

// Broken byte sequences read as U+FFFD, each as its longest ill-formed part, as ICU reads them.
std::string Repair(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t n = utf8.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    // The lead byte gives the sequence's length. Stray continuation bytes, C0, C1 and anything
    // above F4 can start no sequence and get 0.
    std::size_t length = c < 0x80                 ? 1
                         : c >= 0xC2 && c <= 0xDF ? 2
                         : c >= 0xE0 && c <= 0xEF ? 3
                         : c >= 0xF0 && c <= 0xF4 ? 4
                                                  : 0;
    std::size_t good = length ? 1 : 0;
    for (std::size_t k = 1; k < length && i + k < n; ++k) {
      const unsigned char b = s[i + k];
      unsigned char lo = 0x80, hi = 0xBF;
      // Four lead bytes narrow the range of the second byte: E0 and F0 to shut out overlong forms,
      // ED to shut out surrogates, F4 to stay within U+10FFFF. So ED A0 80 fails at A0, and each
      // of the three bytes becomes its own U+FFFD.
      if (k == 1) {
        if (c == 0xE0)
          lo = 0xA0;
        if (c == 0xED)
          hi = 0x9F;
        if (c == 0xF0)
          lo = 0x90;
        if (c == 0xF4)
          hi = 0x8F;
      }
      if (b < lo || b > hi)
        break;
      good = k + 1;
    }
    if (length && good == length) {
      out.append(utf8.substr(i, length));
      i += length;
    } else {
      // The well-formed start of a broken sequence is replaced as a whole: E2 82 followed by 'A'
      // gives one U+FFFD, and the 'A' is kept.
      out += "\xEF\xBF\xBD";
      i += std::max<std::size_t>(good, 1);
    }
  }
  return out;
}

struct Symbols {
  std::string minus = "-", decimal = ".", nan = "NaN", infinity = "∞";
  std::string digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
};

// Asks the page once per locale; the returned reference stays valid because map entries do not
// move. The reply is five fields parted by 0x1F: minus, decimal point, digits, NaN and infinity.
// With any other number of fields the defaults stay.
const Symbols& SymbolsOf(const std::string& locale) {
  static std::map<std::string, Symbols> cache;
  if (auto it = cache.find(locale); it != cache.end())
    return it->second;
  Symbols symbols;
  const std::string all = Intl("symbols", locale);
  std::string fields[5];
  std::size_t field = 0;
  for (char c : all) {
    if (c == '\x1f') {
      if (++field == 5)
        break;
    } else if (field < 5) {
      fields[field] += c;
    }
  }
  if (field == 4) {
    symbols.minus = fields[0];
    symbols.decimal = fields[1];
    std::size_t d = 0;
    std::string digit;
    // The digits are parted by 0x1E because one may take several bytes; the separator added at the
    // end closes the last of them.
    for (char c : fields[2] + '\x1e') {
      if (c != '\x1e') {
        digit += c;
      } else if (d < 10) {
        symbols.digits[d++] = std::exchange(digit, {});
      }
    }
    symbols.nan = fields[3];
    symbols.infinity = fields[4];
  }
  return cache.emplace(locale, symbols).first->second;
}

// A plain decimal number in ASCII ("-1234.5") in the culture's writing.
std::string FormatDecimal(const std::string& decimal, const Symbols& symbols) {
  std::string out;
  for (char c : decimal) {
    if (c == '-')
      out += symbols.minus;
    else if (c == '.')
      out += symbols.decimal;
    else if (c >= '0' && c <= '9')
      out += symbols.digits[c - '0'];
    else
      out += c;
  }
  return out;
}

// Empty until a culture is set; the environment then decides.
std::optional<std::string> chosenCulture;

}  // namespace

std::string CultureFormat::CurrentCulture() {
  if (chosenCulture)
    return *chosenCulture;
  // The first variable that is set and not empty wins, so LC_ALL overrides LC_NUMERIC, and that
  // overrides LANG.
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"})
    if (const char* v = std::getenv(name); v && *v)
      return v;
  return "C";
}

void CultureFormat::SetCurrentCulture(std::string_view culture) {
  if (culture.empty())
    chosenCulture.reset();
  else
    chosenCulture = std::string(culture);
}

// Drops the encoding and the modifier, so "de-DE.UTF-8" becomes "de_DE" before the page is asked
// for its canonical form. An empty name, "C", "POSIX" and a name the page gives no answer for all
// become "en".
std::string CultureFormat::LocaleId(std::string_view culture) {
  std::string id;
  for (char c : culture) {
    if (c == '.' || c == '@')
      break;
    id += c == '-' ? '_' : c;
  }
  if (id.empty() || id == "C" || id == "POSIX")
    return "en";
  std::string canonical = Intl("canonical", id);
  return canonical.empty() ? "en" : canonical;
}

std::string CultureFormat::General(float value) {
  return General(value, CurrentCulture());
}

// Takes the shortest scientific text apart into digits and exponent, then lays these out again as
// a plain or an exponent number. NaN, infinity and zero return earlier; negative zero compares
// equal to zero and so loses its sign.
std::string CultureFormat::General(float value, std::string_view culture) {
  const Symbols& symbols = SymbolsOf(LocaleId(culture));
  if (std::isnan(value))
    return symbols.nan;
  if (std::isinf(value))
    return value < 0 ? symbols.minus + symbols.infinity : symbols.infinity;
  if (value == 0.0f)
    return symbols.digits[0];
  // The shortest digits that read back as this float, as d.ddddde±x.
  char buffer[64];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  if (ec != std::errc())
    return symbols.digits[0];
  const std::string sci(buffer, end);
  const std::size_t e = sci.find('e');
  // For -1234.5 the text is "-1.2345e+03", giving the digits "12345" and the exponent 3.
  const bool negative = sci.front() == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.')
      digits += sci[i];
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string decimal = negative ? "-" : "";
  // Exponents from -5 to 8 are written plainly: 0.00001 stays as it is, while 0.000001 becomes
  // "1E-06" and a thousand million "1E+09".
  if (exponent >= 9 || exponent < -5) {
    decimal += digits.substr(0, 1);
    if (digits.size() > 1)
      decimal += "." + digits.substr(1);
    std::string power = std::to_string(std::abs(exponent));
    if (power.size() < 2)
      power.insert(0, "0");
    // The power is joined on after the culture's symbols are applied, so its sign and digits stay
    // ASCII.
    return FormatDecimal(decimal, symbols) + (exponent < 0 ? "E-" : "E+") + power;
  }
  if (exponent < 0) {
    // 0.0015 has the digits "15" and the exponent -3, so two zeros go between the point and the
    // digits.
    decimal += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else {
    // The whole part has one digit more than the exponent. With the exponent 3, "12345" splits
    // into "1234" and "5"; "12" is filled up with zeros to "1200".
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
      decimal += digits + std::string(whole - digits.size(), '0');
    else
      decimal += digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return FormatDecimal(decimal, symbols);
}

// "Unknown" stands for an empty locale and for one the page has no name for.
std::string LanguageNames::EnglishName(std::string_view locale) {
  if (locale.empty())
    return "Unknown";
  std::string name = Intl("language", CultureFormat::LocaleId(locale));
  return name.empty() ? "Unknown" : name;
}

std::string UnicodeText::Trim(std::string_view utf8) {
  return Intl("trim", Repair(utf8));
}

std::string UnicodeText::ToLowerInvariant(std::string_view utf8) {
  return Intl("lower", Repair(utf8));
}

// Both steps repair their input, but the second repair changes nothing, as U+FFFD is itself well
// formed.
std::string UnicodeText::Normalize(std::string_view utf8) {
  return ToLowerInvariant(Trim(utf8));
}

}  // namespace kavo
