#pragma once

#include <string>
#include <string_view>

namespace kavo {

// Numbers written the way a culture writes them (through ICU). A culture is a language code
// or locale name: "RU", "pt", "pt-BR", "de_DE.UTF-8". The current culture is the system's
// locale for numbers (LC_ALL, LC_NUMERIC, LANG) until the game sets one.
class CultureFormat {
 public:
  static std::string CurrentCulture();
  // An empty name goes back to the system's locale.
  static void SetCurrentCulture(std::string_view culture);

  // The general format: the shortest digits that read back as the same float, the culture's
  // decimal sign and minus sign, no group separators, no fixed number of decimals; exponent
  // form ("1E+15") for very large or very small values. 4.99 → "4.99" in English, "4,99" in
  // Russian, French, German, Spanish and Portuguese.
  static std::string General(float value);
  static std::string General(float value, std::string_view culture);

  // The ICU locale id of a culture name ("ru", "pt_BR"); "C" and "POSIX" are English.
  static std::string LocaleId(std::string_view culture);
};

}  // namespace kavo
