/*
 * Pins down culture-dependent number text, Unicode trimming and lower-casing, and the English
 * names of languages. The text checks pass plain strings in and compare what comes back, while two
 * tests work through process-wide state: the current culture, and the environment together with an
 * override of the system language. That state outlives a test, so the language test saves each
 * variable before it changes it and clears the override at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/application.h"
#include "platform/text/culture_format.h"
#include "platform/text/language_names.h"
#include "platform/text/unicode_text.h"

namespace kavo {
namespace {

struct PriceCase {
  float value;
  const char* culture;
  const char* expected;
};

TEST(CultureFormatTest, GeneralFormatOfTheSixInterfaceCultures) {
  // The culture arrives as a bare code, a POSIX locale or a hyphenated tag, and only the decimal
  // separator may differ. Exponents carry a sign and at least two digits: 1.5e-7 in RU gives
  // 1,5E-07, while 0.00012 is still written out.
  const PriceCase cases[] = {
      {4.99f, "EN", "4.99"},          {4.99f, "RU", "4,99"},      {4.99f, "ES", "4,99"},
      {4.99f, "PT", "4,99"},          {4.99f, "FR", "4,99"},      {4.99f, "DE", "4,99"},
      {150.0f, "RU", "150"},          {1234.5f, "DE", "1234,5"},  // no group separators
      {1234567.0f, "FR", "1234567"},  {0.1f, "EN", "0.1"},        // shortest digits of the float
      {-2.5f, "de_DE.UTF-8", "-2,5"}, {0.0f, "pt-BR", "0"},       {0.00012f, "EN", "0.00012"},
      {1e10f, "EN", "1E+10"},         {1.5e-7f, "RU", "1,5E-07"}, {2.0f, "C", "2"},
  };
  for (const PriceCase& c : cases)
    EXPECT_EQ(CultureFormat::General(c.value, c.culture), c.expected)
        << c.value << " in " << c.culture;
}

TEST(CultureFormatTest, CurrentCultureIsSetAndReset) {
  CultureFormat::SetCurrentCulture("RU");
  EXPECT_EQ(CultureFormat::General(0.99f), "0,99");
  CultureFormat::SetCurrentCulture("EN");
  EXPECT_EQ(CultureFormat::General(0.99f), "0.99");
  CultureFormat::SetCurrentCulture("");
  EXPECT_NE(CultureFormat::CurrentCulture(), "");
}

TEST(CultureFormatTest, NonsenseCulturesFallBackWithoutFailing) {
  EXPECT_EQ(CultureFormat::General(1.5f, ""), "1.5");
  EXPECT_EQ(CultureFormat::General(1.5f, "POSIX"), "1.5");
  // Only a non-empty result is required from here on, so the exact text for a malformed culture,
  // NaN or infinity is left open.
  EXPECT_FALSE(CultureFormat::General(1.5f, "!!").empty());
  EXPECT_FALSE(CultureFormat::General(std::numeric_limits<float>::quiet_NaN(), "DE").empty());
  EXPECT_FALSE(CultureFormat::General(-std::numeric_limits<float>::infinity(), "RU").empty());
}

TEST(UnicodeTextTest, TrimsEveryUnicodeBlank) {
  EXPECT_EQ(UnicodeText::Trim("  code\t\n"), "code");
  // These blanks take two or three bytes each in UTF-8, so trimming has to work on code points,
  // not bytes.
  EXPECT_EQ(UnicodeText::Trim("\u00A0\u3000\u2003код\u2028\u0085"), "код");
  EXPECT_EQ(UnicodeText::Trim("a b"), "a b");  // inner blanks stay
  EXPECT_EQ(UnicodeText::Trim(" \t "), "");
  EXPECT_EQ(UnicodeText::Trim("\u200Bx"), "\u200Bx");  // a zero-width space is no blank
}

TEST(UnicodeTextTest, LowerCaseIsTheSameInEveryCulture) {
  EXPECT_EQ(UnicodeText::ToLowerInvariant("KAVO2026"), "kavo2026");
  EXPECT_EQ(UnicodeText::ToLowerInvariant("ПРОМОКОД"), "промокод");
  EXPECT_EQ(UnicodeText::ToLowerInvariant("ÇÃÕÑŒÄÖÜ"), "çãõñœäöü");
  EXPECT_EQ(UnicodeText::ToLowerInvariant("ẞ"), "ß");
  // Not the Turkish rules: plain I lowers to i, dotted İ to i.
  EXPECT_EQ(UnicodeText::ToLowerInvariant("I\u0130"), "ii");
  EXPECT_EQ(UnicodeText::ToLowerInvariant("ΣΑΣ"), "σασ");  // one-to-one, no final-sigma rule
}

TEST(UnicodeTextTest, BrokenBytesBecomeReplacementCharacters) {
  // C3 opens a two-byte sequence but 28 cannot continue it, so C3 alone is replaced and 28
  // survives as "(".
  EXPECT_EQ(UnicodeText::Normalize(std::string("  AB\xC3\x28") + "  "), "ab\uFFFD(");
  EXPECT_EQ(UnicodeText::Normalize(std::string("\xFF")), "\uFFFD");
  EXPECT_EQ(UnicodeText::Normalize(""), "");
}

TEST(LanguageNamesTest, EnglishNameOfAnyLanguage) {
  EXPECT_EQ(LanguageNames::EnglishName("ru_RU.UTF-8"), "Russian");
  EXPECT_EQ(LanguageNames::EnglishName("ja_JP.UTF-8"), "Japanese");
  EXPECT_EQ(LanguageNames::EnglishName("it"), "Italian");
  EXPECT_EQ(LanguageNames::EnglishName("pt-BR"), "Portuguese");
  EXPECT_EQ(LanguageNames::EnglishName("C"), "English");
  EXPECT_EQ(LanguageNames::EnglishName(""), "Unknown");
  EXPECT_EQ(LanguageNames::EnglishName("zz"), "Unknown");
}

// Sets environment variables for one test and puts the old values back.
class ScopedEnv {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  // Undoes the changes newest first. A name set twice has two entries, the later holding the
  // test's own first value, so only the reverse order ends on the original.
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  // An empty optional means the variable was unset, which is not the same as set to an empty
  // string.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(LanguageNamesTest, SystemLanguageNameFollowsTheEnvironmentAndTheSeam) {
  ScopedEnv env;
  env.Set("LC_ALL", "nl_NL.UTF-8");
  // LANGUAGE outranks LC_ALL, as the "sv:en" step shows, so an inherited value would hide the
  // Dutch locale.
  env.Set("LANGUAGE", nullptr);
  EXPECT_EQ(Application::SystemLanguageEnglishName(), "Dutch");
  EXPECT_EQ(Application::SystemLanguage(), SystemLanguage::Other);
  env.Set("LANGUAGE", "sv:en");
  EXPECT_EQ(Application::SystemLanguageEnglishName(), "Swedish");
  // LANGUAGE still holds "sv:en" after these three are gone, yet the answer is Unknown: the list
  // counts only beside a locale.
  env.Set("LC_ALL", nullptr);
  env.Set("LC_MESSAGES", nullptr);
  env.Set("LANG", nullptr);
  EXPECT_EQ(Application::SystemLanguageEnglishName(), "Unknown");
  Application::SetSystemLanguageForTests(SystemLanguage::German);
  EXPECT_EQ(Application::SystemLanguageEnglishName(), "German");
  Application::SetSystemLanguageForTests(std::nullopt);
}

}  // namespace
}  // namespace kavo
