#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kavo {

enum class SystemLanguage { English, Russian, Spanish, Portuguese, French, German, Other, Unknown };

// Facts about the running application and the machine: the persistent data folder, the
// system language, opening web addresses with the system's handler.
class Application {
 public:
  // The persistent data folder. Until one is set, it is resolved as by ResolveDataDir without
  // a flag and created on first use.
  static std::string PersistentDataPath();
  // Uses the given folder (made absolute) and creates it. False (logged) when it cannot be
  // created; the path is used all the same so that later writes report their own failures.
  static bool SetPersistentDataPath(const std::string& path);
  // The data folder to use: the --data-dir flag's value when given and not empty, else the
  // environment variable KAVO_DATA_DIR, else $XDG_DATA_HOME/kavo-bricks (an absolute
  // XDG_DATA_HOME only), else $HOME/.local/share/kavo-bricks. The result is absolute.
  static std::string ResolveDataDir(std::optional<std::string> flagValue);

  // The system language from LANGUAGE, LC_ALL, LC_MESSAGES and LANG, in the order gettext
  // uses them. The C and POSIX locales count as English; nothing set is Unknown.
  // (The enum is named with its namespace here because the operation shares its name.)
  static ::kavo::SystemLanguage SystemLanguage();
  // The language of one locale name such as "ru_RU.UTF-8", "pt-BR" or "C".
  static ::kavo::SystemLanguage SystemLanguageFromLocale(std::string_view locale);
  // Test seam: a fixed answer; std::nullopt goes back to the environment.
  static void SetSystemLanguageForTests(std::optional<::kavo::SystemLanguage> language);
  // The language's English name: "English", "Russian", ..., "Other", "Unknown".
  static std::string_view SystemLanguageName(::kavo::SystemLanguage language);
  // The English name of the system language, whatever it is ("Japanese", "Italian"); "English"
  // for the C and POSIX locales, "Unknown" when nothing is set. Under the test seam, the name
  // of the fixed answer.
  static std::string SystemLanguageEnglishName();
  // The locale name the system language is read from (LANGUAGE's first choice when it counts,
  // else LC_ALL, LC_MESSAGES, LANG); nothing when none is set.
  static std::optional<std::string> SystemLocale();

  // Opens an http or https address with the system's handler (xdg-open), started directly
  // with the address as its single argument, never through a shell. Anything else is refused
  // with a warning. True when the handler was started.
  static bool OpenUrl(const std::string& url);
  static bool IsOpenableUrl(std::string_view url);
  // Test seam: when set, OpenUrl hands accepted addresses to it instead of starting the
  // handler. Pass an empty function to turn it off.
  static void SetUrlOpenerForTests(std::function<void(const std::string&)> opener);

  // False where the platform has no quitting (a browser page: the player closes the tab), so
  // the game offers no Quit there.
  static bool CanQuit() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
  }

  static bool IsAndroid() {
    return false;
  }
  static int AndroidApiLevel() {
    return 0;
  }
};

}  // namespace kavo
