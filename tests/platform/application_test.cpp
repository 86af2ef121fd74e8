/*
 * Checks what Application takes from the process around it: the data folder, the interface
 * language and the program that opens web addresses. The settings under test are static, so the
 * fixture clears the log before each test and afterwards drops the opener and the language a test
 * put in. Environment changes go through the fixture's guard, which undoes them when the fixture
 * is destroyed, after TearDown. Most tests compare return values and log entries, while the last
 * one starts a real child program found through PATH.
 */
#include "platform/application.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/temp_folder.h"

namespace kavo {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentGuard {
 public:
  void Set(const char* name, const char* value) {
    // The old value has to be taken before the change, or the guard would put the test's own value
    // back.
    Remember(name);
    if (value == nullptr) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value, 1);
    }
  }
  ~EnvironmentGuard() {
    for (const auto& [name, value] : saved_) {
      // An empty optional means the variable was not set at all, which is kept apart from one set
      // to an empty string.
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // Only the first call for a name records anything. When a test sets KAVO_DATA_DIR to a path and
  // later to "", the value kept is still the one from before the test.
  void Remember(const char* name) {
    if (saved_.count(name) == 0) {
      const char* old = std::getenv(name);
      // The text is copied because a later setenv or unsetenv may invalidate the pointer getenv
      // returned.
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
  }
  std::map<std::string, std::optional<std::string>> saved_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::Clear();
  }
  void TearDown() override {
    // A test's opener may hold references to its local variables, so it must not outlive the test.
    Application::SetUrlOpenerForTests({});
    Application::SetSystemLanguageForTests(std::nullopt);
    Log::SetEcho(true);
  }
  EnvironmentGuard env_;
};

TEST_F(ApplicationTest, DataFolderResolutionOrder) {
  env_.Set("KAVO_DATA_DIR", "/tmp/from-env");
  env_.Set("XDG_DATA_HOME", "/tmp/xdg");
  env_.Set("HOME", "/tmp/home");
  EXPECT_EQ(Application::ResolveDataDir("/tmp/from-flag/"), "/tmp/from-flag");
  // An empty flag counts as no flag, so the lookup moves on to KAVO_DATA_DIR.
  EXPECT_EQ(Application::ResolveDataDir(std::string()), "/tmp/from-env");
  EXPECT_EQ(Application::ResolveDataDir(std::nullopt), "/tmp/from-env");
  // An empty variable is passed over too. XDG_DATA_HOME comes next and gets the program's folder
  // name appended, whereas a flag or KAVO_DATA_DIR is taken as the whole path.
  env_.Set("KAVO_DATA_DIR", "");
  EXPECT_EQ(Application::ResolveDataDir(std::nullopt), "/tmp/xdg/kavo-bricks");
  env_.Set("XDG_DATA_HOME", "relative/ignored");
  EXPECT_EQ(Application::ResolveDataDir(std::nullopt), "/tmp/home/.local/share/kavo-bricks");
  env_.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(Application::ResolveDataDir(std::nullopt), "/tmp/home/.local/share/kavo-bricks");
  // A relative flag is made absolute, so a later change of folder does not move the data.
  EXPECT_EQ(Application::ResolveDataDir("rel")[0], '/');
}

TEST_F(ApplicationTest, SettingTheDataFolderCreatesIt) {
  testing::TempFolder folder;
  std::string data = folder.File("profile/deeper");
  ASSERT_TRUE(Application::SetPersistentDataPath(data));
  EXPECT_TRUE(Files::DirectoryExists(data));
  EXPECT_EQ(Application::PersistentDataPath(), data);

  // A plain file stands where a parent folder would be needed, so creating "file/sub" must fail.
  ASSERT_TRUE(Files::WriteAllText(folder.File("file"), "x"));
  EXPECT_FALSE(Application::SetPersistentDataPath(folder.File("file/sub")));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "cannot be created"));
}

TEST_F(ApplicationTest, SystemLanguageFromTheLocale) {
  using enum SystemLanguage;
  // The language code decides, in either case, whatever region, encoding or modifier follows:
  // "pt_BR" and "pt-PT" agree. "C" and "POSIX" mean English, a language without its own value
  // gives Other, and only an empty locale gives Unknown.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"ru_RU.UTF-8", Russian}, {"es_ES.UTF-8", Spanish},
      {"pt_BR", Portuguese},    {"pt-PT", Portuguese},
      {"fr_CA.utf8", French},   {"de_DE@euro", German},
      {"en_GB.UTF-8", English}, {"C", English},
      {"C.UTF-8", English},     {"POSIX", English},
      {"RU_ru", Russian},       {"ja_JP.UTF-8", Other},
      {"uk_UA.UTF-8", Other},   {"", Unknown},
  };
  for (const auto& [locale, language] : cases) {
    EXPECT_EQ(Application::SystemLanguageFromLocale(locale), language) << locale;
  }

  // These two outrank LC_MESSAGES, so values from the machine running the test would hide the
  // German answer.
  env_.Set("LANGUAGE", nullptr);
  env_.Set("LC_ALL", nullptr);
  env_.Set("LC_MESSAGES", "de_DE.UTF-8");
  env_.Set("LANG", "fr_FR.UTF-8");
  EXPECT_EQ(Application::SystemLanguage(), German);
  env_.Set("LC_ALL", "ru_RU.UTF-8");
  EXPECT_EQ(Application::SystemLanguage(), Russian);
  // LANGUAGE is a list in order of preference; its first entry, "es", wins over the Russian
  // LC_ALL.
  env_.Set("LANGUAGE", "es:en");
  EXPECT_EQ(Application::SystemLanguage(), Spanish);
  env_.Set("LC_ALL", "C");  // LANGUAGE counts only with a real locale
  EXPECT_EQ(Application::SystemLanguage(), English);
  env_.Set("LC_ALL", nullptr);
  env_.Set("LC_MESSAGES", nullptr);
  env_.Set("LANG", nullptr);
  // LANGUAGE still holds "es:en" here, yet without any locale variable it is not consulted.
  EXPECT_EQ(Application::SystemLanguage(), Unknown);

  Application::SetSystemLanguageForTests(Portuguese);
  EXPECT_EQ(Application::SystemLanguage(), Portuguese);
  EXPECT_EQ(Application::SystemLanguageName(Russian), "Russian");
  EXPECT_EQ(Application::SystemLanguageName(Portuguese), "Portuguese");
}

TEST_F(ApplicationTest, OpensOnlyWebAddresses) {
  std::vector<std::string> opened;
  Application::SetUrlOpenerForTests([&](const std::string& url) { opened.push_back(url); });

  const char* accepted[] = {"https://play.example.com/store/apps/details?id=com.kavo.bricks",
                            "http://example.com", "HTTPS://EXAMPLE.COM/a#b"};
  for (const char* url : accepted) {
    EXPECT_TRUE(Application::OpenUrl(url)) << url;
  }
  // Each entry breaks one rule: another scheme, a leading dash that a program could read as an
  // option, no host after the slashes, or a blank or line break inside.
  const char* refused[] = {"",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "--help",
                           "-https://x",
                           "https://",
                           "https:///path",
                           "https://example.com/a b",
                           "https://example.com/\n--new-window",
                           "market://details?id=com.kavo.bricks",
                           "ftp://example.com"};
  for (const char* url : refused) {
    EXPECT_FALSE(Application::OpenUrl(url)) << url;
  }
  // Equality of the whole list shows both that no refused address reached the opener and that
  // accepted ones arrive unchanged, capitals included.
  EXPECT_EQ(opened, std::vector<std::string>(std::begin(accepted), std::end(accepted)));
  EXPECT_EQ(Log::Count(LogLevel::Warning), std::size(refused));
  EXPECT_FALSE(Application::IsAndroid());
  EXPECT_EQ(Application::AndroidApiLevel(), 0);
}

TEST_F(ApplicationTest, HandlerGetsTheAddressAsOneArgumentWithoutAShell) {
  testing::TempFolder folder;
  std::string out = folder.File("opened.txt");
  std::string handler = folder.File("xdg-open");
  ASSERT_TRUE(Files::WriteAllText(handler, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"" + out +
                                               ".part\" && mv \"" + out + ".part\" \"" + out +
                                               "\"\n"));
  ASSERT_EQ(::chmod(handler.c_str(), 0755), 0);
  // The usual folders stay on the path, so that a shell, had one been used, could run touch.
  env_.Set("PATH", (folder.Path() + ":/usr/bin:/bin").c_str());

  // Shell syntax in the address stays text: nothing runs it.
  const std::string url =
      "https://example.com/?q=$(touch${IFS}" + folder.File("pwned") + ");x=`id`&y='1'";
  // The address uses ${IFS} where a command would need a blank, because a real blank would get it
  // refused before any program starts.
  ASSERT_TRUE(Application::OpenUrl(url));
  std::string text;
  // The handler runs as a separate process, so its result is polled for, up to 500 times 10 ms,
  // about five seconds.
  for (int i = 0; i < 500 && !Files::Exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(Files::ReadAllText(out, text));
  EXPECT_EQ(text, "1|" + url);
  EXPECT_FALSE(Files::Exists(folder.File("pwned")));

  // This folder was never created, so the search for xdg-open finds nothing.
  env_.Set("PATH", folder.File("empty").c_str());
  EXPECT_FALSE(Application::OpenUrl("https://example.com"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "xdg-open was not found"));
}

}  // namespace
}  // namespace kavo
