#include "platform/text/language_names.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "platform/text/culture_format.h"

namespace kavo {

std::string LanguageNames::EnglishName(std::string_view locale) {
  if (locale.empty())
    return "Unknown";
  const std::string id = CultureFormat::LocaleId(locale);
  icu::Locale parsed(id.c_str());
  const std::string code = parsed.getLanguage();
  if (code.empty())
    return "Unknown";
  icu::UnicodeString name;
  parsed.getDisplayLanguage(icu::Locale::getEnglish(), name);
  std::string out;
  name.toUTF8String(out);
  // ICU answers with the code itself when it knows no name for it.
  if (out.empty() || out == code)
    return "Unknown";
  return out;
}

}  // namespace kavo
