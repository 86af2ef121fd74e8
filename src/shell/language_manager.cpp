/*
 * Keeps the interface language in the session's options and in the preference store, and tells the
 * labels when it changes. EnsureLanguage settles the language at start, SetLanguage changes it
 * later, and Pick reads it.
 */
#include "shell/language_manager.h"
#include "profile/game_session.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "shell/options.h"

namespace kavo {

void LanguageManager::SetLanguage(std::int32_t index) {
  // Clamped before it is stored, so the session and the store get the same value: -1 becomes 0 and
  // 9 becomes 5.
  index = std::clamp(index, std::int32_t{0}, kCount - 1);
  GameSession::Current().options.Language = index;
  PreferenceStore::SetInt(Options::LanguageKey, index);
  PreferenceStore::Save();
  // Raised last, because the listeners read the new language from the options.
  GameSession::Current().shell.OnLanguageChanged.Raise();
}

void LanguageManager::EnsureLanguage() {
  if (PreferenceStore::HasKey(Options::LanguageKey)) {
    // A stored choice wins over the system language; this path raises no event.
    GameSession::Current().options.Language = PreferenceStore::GetInt(Options::LanguageKey, 0);
    return;
  }
  const SystemLanguage system = Application::SystemLanguage();
  const std::int32_t index = GetIndexFor(system);
  GameSession::Current().options.Language = index;
  Options::ChangeLang();
  Log::Info("[LanguageManager] First run: " + Application::SystemLanguageEnglishName() + " -> " +
            std::to_string(index) + " (" + Codes[static_cast<std::size_t>(index)] + ")");
}

std::int32_t LanguageManager::GetIndexFor(SystemLanguage lang) {
  switch (lang) {
    case SystemLanguage::Russian:
      return 1;
    case SystemLanguage::Spanish:
      return 2;
    case SystemLanguage::Portuguese:
      return 3;
    case SystemLanguage::French:
      return 4;
    case SystemLanguage::German:
      return 5;
    default:
      return 0;
  }
}

std::string LanguageManager::Pick(const std::vector<std::string>& variants) {
  if (variants.empty())
    return {};
  const auto last = static_cast<std::int32_t>(variants.size()) - 1;
  return variants[static_cast<std::size_t>(
      std::clamp(GameSession::Current().options.Language, 0, last))];
}

}  // namespace kavo
