/*
 * Finds the data folder and the system language from environment variables, and hands web
 * addresses to xdg-open, or to the browser in an Emscripten build. One mutex-guarded state keeps
 * the chosen folder and two overrides. The public methods hold the lock just long enough to read
 * or set a field, so folders are created, processes started and the opener called without it. The
 * anonymous helpers do the system work: reading variables, making paths absolute, searching PATH
 * and forking.
 */
#include "platform/application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/text/language_names.h"

namespace kavo {

namespace {

constexpr const char* kFolderName = "kavo-bricks";
constexpr std::size_t kMaxUrlLength = 8192;

// The mutex guards every field. An empty dataPath means no folder has been chosen yet; an empty
// languageOverride or urlOpener means the real environment or handler is used.
struct ApplicationState {
  std::mutex mutex;
  std::string dataPath;
  std::optional<::kavo::SystemLanguage> languageOverride;
  std::function<void(const std::string&)> urlOpener;
};

// A function-local static is built on the first call, under the language's own thread-safe
// initialisation, so it is ready even for callers that run during static initialisation.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// An unset variable and an empty one both come back as an empty string, and the callers treat them
// alike.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Works on the text alone, so ".." is folded without following symbolic links. In /home/u,
// "saves/../data/" becomes "/home/u/data"; the loop strips the trailing slash but leaves a lone
// "/" intact. If the current folder cannot be read, the path stays as given apart from trailing
// slashes.
std::string MakeAbsolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  std::string result = ec ? path : absolute.lexically_normal().string();
  while (result.size() > 1 && result.back() == '/') {
    result.pop_back();
  }
  return result;
}

std::string HomeFolder() {
  std::string home = Env("HOME");
  if (!home.empty()) {
    return home;
  }
  // The strings that entry points to live in this buffer, so pw_dir must be copied into the
  // returned string before the buffer goes.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry; only a null found tells that case apart.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
      found != nullptr && found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return {};
}

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) {
      return false;
    }
  }
  return true;
}

// The handler program on PATH, found before forking so the child only has to exec.
std::string FindOnPath(const std::string& program) {
  std::string path = Env("PATH");
  if (path.empty()) {
    path = "/usr/local/bin:/usr/bin:/bin";
  }
  std::size_t start = 0;
  // The <= lets an empty last entry be visited: for "/bin:" the second round starts at 5, the
  // size, and yields an empty folder, which by PATH convention means the current one.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) {
      end = path.size();
    }
    std::string folder = path.substr(start, end - start);
    std::string candidate = Files::Combine(folder.empty() ? "." : folder, program);
    if (Files::Exists(candidate) && ::access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return {};
}

// Starts the handler detached (double fork, so no zombie is left behind) and reports whether
// the exec succeeded through a pipe that closes on exec.
bool Launch(const std::string& program, const std::string& argument) {
  // execv wants writable strings. They are copied here because allocating memory is not allowed in
  // the child after a fork in a threaded process.
  std::string argv0 = program;
  std::string argv1 = argument;
  char* argv[] = {argv0.data(), argv1.data(), nullptr};

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    Log::Error(std::string("Application: cannot open an address: pipe: ") + std::strerror(errno));
    return false;
  }
  int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);

  pid_t child = ::fork();
  if (child < 0) {
    // Saved first, since the close calls below may overwrite errno.
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    if (devNull >= 0) {
      ::close(devNull);
    }
    Log::Error(std::string("Application: cannot open an address: fork: ") + std::strerror(error));
    return false;
  }
  if (child == 0) {
    // Only async-signal-safe calls from here on.
    ::setsid();
    pid_t grandchild = ::fork();
    // True in the middle process, whether the second fork worked or not. It leaves through _exit
    // so that the parent's exit handlers and copied stdio buffers are not run or flushed a second
    // time.
    if (grandchild != 0) {
      if (grandchild < 0) {
        int error = errno;
        (void)!::write(report[1], &error, sizeof error);
      }
      ::_exit(0);
    }
    // The descriptor made by dup2 does not inherit close-on-exec, so the handler keeps /dev/null
    // as its input. Output and error stay those of the game.
    if (devNull >= 0) {
      ::dup2(devNull, STDIN_FILENO);
    }
    ::execv(argv[0], argv);
    // Reached only when execv failed, as a successful one does not return.
    int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }

  ::close(report[1]);
  if (devNull >= 0) {
    ::close(devNull);
  }
  int status = 0;
  // Reaps the middle process, which exits right after its fork, so the wait is short; a signal
  // merely restarts it.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  // Blocks until an error number arrives or every write end is closed. The parent closed its own
  // end above; otherwise this read would never end after a successful exec.
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got > 0) {
    Log::Error("Application: cannot start '" + program + "': " + std::strerror(error));
    return false;
  }
  return true;
}

}  // namespace

std::string Application::PersistentDataPath() {
  std::string path;
  {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    path = state.dataPath;
  }
  // The lock must be released by now, because SetPersistentDataPath takes the same non-recursive
  // mutex.
  if (path.empty()) {
    path = ResolveDataDir(std::nullopt);
    SetPersistentDataPath(path);
  }
  return path;
}

bool Application::SetPersistentDataPath(const std::string& path) {
  std::string absolute = MakeAbsolute(path.empty() ? "." : path);
  {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    state.dataPath = absolute;
  }
  if (!Files::CreateDirectory(absolute)) {
    Log::Error("Application: the data folder '" + absolute + "' cannot be created");
    return false;
  }
  return true;
}

std::string Application::ResolveDataDir(std::optional<std::string> flagValue) {
  if (flagValue && !flagValue->empty()) {
    return MakeAbsolute(*flagValue);
  }
  std::string fromEnv = Env("KAVO_DATA_DIR");
  if (!fromEnv.empty()) {
    return MakeAbsolute(fromEnv);
  }
  std::string xdg = Env("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is skipped, as the XDG specification asks, while a relative flag or
  // KAVO_DATA_DIR is resolved against the current folder.
  if (!xdg.empty() && xdg.front() == '/') {
    return MakeAbsolute(Files::Combine(xdg, kFolderName));
  }
  std::string home = HomeFolder();
  if (!home.empty()) {
    return MakeAbsolute(Files::Combine(home, std::string(".local/share/") + kFolderName));
  }
  Log::Warning("Application: no home folder; the data folder is made in the current folder");
  return MakeAbsolute(kFolderName);
}

std::optional<std::string> Application::SystemLocale() {
  std::string locale = Env("LC_ALL");
  if (locale.empty()) {
    locale = Env("LC_MESSAGES");
  }
  if (locale.empty()) {
    locale = Env("LANG");
  }
  if (locale.empty()) {
    return std::nullopt;
  }
  // LANGUAGE is a list of preferences; it counts only when a real locale is set.
  std::string preferred = Env("LANGUAGE");
  // The encoding is cut off so that "C.UTF-8" counts as "C" and LANGUAGE is ignored. With
  // LANG=de_DE.UTF-8 and LANGUAGE=pt_BR:en the answer is "pt_BR".
  std::string base = locale.substr(0, locale.find('.'));
  if (!preferred.empty() && base != "C" && base != "POSIX") {
    std::string first = preferred.substr(0, preferred.find(':'));
    if (!first.empty()) {
      return first;
    }
  }
  return locale;
}

::kavo::SystemLanguage Application::SystemLanguage() {
  {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.languageOverride) {
      return *state.languageOverride;
    }
  }
  std::optional<std::string> locale = SystemLocale();
  return locale ? SystemLanguageFromLocale(*locale) : ::kavo::SystemLanguage::Unknown;
}

std::string Application::SystemLanguageEnglishName() {
  {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.languageOverride) {
      return std::string(SystemLanguageName(*state.languageOverride));
    }
  }
  std::optional<std::string> locale = SystemLocale();
  // Uses the whole locale name rather than the enum, which would reduce any language outside its
  // list to Other.
  return locale ? LanguageNames::EnglishName(*locale) : std::string("Unknown");
}

::kavo::SystemLanguage Application::SystemLanguageFromLocale(std::string_view locale) {
  // "pt-BR" gives "pt" and "ru_RU.UTF-8" gives "ru"; without a separator the whole name is taken.
  std::size_t end = locale.find_first_of("_.@-");
  std::string code;
  for (char c : locale.substr(0, end)) {
    code += Lower(c);
  }
  using enum ::kavo::SystemLanguage;
  if (code.empty()) {
    return Unknown;
  }
  if (code == "c" || code == "posix" || code == "en") {
    return English;
  }
  if (code == "ru") {
    return Russian;
  }
  if (code == "es") {
    return Spanish;
  }
  if (code == "pt") {
    return Portuguese;
  }
  if (code == "fr") {
    return French;
  }
  if (code == "de") {
    return German;
  }
  return Other;
}

void Application::SetSystemLanguageForTests(std::optional<::kavo::SystemLanguage> language) {
  ApplicationState& state = State();
  std::lock_guard lock(state.mutex);
  state.languageOverride = language;
}

std::string_view Application::SystemLanguageName(::kavo::SystemLanguage language) {
  using enum ::kavo::SystemLanguage;
  switch (language) {
    case English:
      return "English";
    case Russian:
      return "Russian";
    case Spanish:
      return "Spanish";
    case Portuguese:
      return "Portuguese";
    case French:
      return "French";
    case German:
      return "German";
    case Other:
      return "Other";
    case Unknown:
      return "Unknown";
  }
  // Every enumerator returns above; this serves a value cast from outside the enum.
  return "Unknown";
}

bool Application::IsOpenableUrl(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrlLength) {
    return false;
  }
  std::size_t schemeEnd = 0;
  if (StartsWithNoCase(url, "https://")) {
    schemeEnd = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    schemeEnd = 7;
  } else {
    return false;
  }
  // A host must follow the scheme.
  if (schemeEnd >= url.size() || url[schemeEnd] == '/' || url[schemeEnd] == '?' ||
      url[schemeEnd] == '#') {
    return false;
  }
  for (char c : url) {
    // Without the cast, UTF-8 bytes above 0x7f would be negative where char is signed, and be
    // refused as control characters.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) {
      return false;  // blanks and control characters have no place in an address
    }
  }
  return true;
}

bool Application::OpenUrl(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Application: refused to open '" + url + "': not an http or https address");
    return false;
  }
  // Copied out so that the opener runs without the lock and may itself call back into this class.
  std::function<void(const std::string&)> opener;
  {
    ApplicationState& state = State();
    std::lock_guard lock(state.mutex);
    opener = state.urlOpener;
  }
  if (opener) {
    opener(url);
    return true;
  }
#ifdef __EMSCRIPTEN__
  // A new tab of the browser, which keeps the game's page as it is.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
#endif
  std::string program = FindOnPath("xdg-open");
  if (program.empty()) {
    Log::Warning("Application: cannot open '" + url + "': xdg-open was not found");
    return false;
  }
  // True means that xdg-open was started, not that a page was shown.
  return Launch(program, url);
}

void Application::SetUrlOpenerForTests(std::function<void(const std::string&)> opener) {
  ApplicationState& state = State();
  std::lock_guard lock(state.mutex);
  state.urlOpener = std::move(opener);
}

}  // namespace kavo
