#pragma once

#include <string>
#include <string_view>

namespace kavo {

// English names of languages, for logs ("ja_JP.UTF-8" → "Japanese").
class LanguageNames {
 public:
  // The English name of the locale's language; "English" for C and POSIX, "Unknown" when the
  // name is empty or names no language.
  static std::string EnglishName(std::string_view locale);
};

}  // namespace kavo
