#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/event.h"

namespace kavo {

// The six interface languages, the first-launch choice from the system language, and the event
// every translated label listens to.
class LanguageManager {
 public:
  static constexpr std::int32_t kCount = 6;
  // Index 0 English, 1 Russian, 2 Spanish, 3 Portuguese, 4 French, 5 German.
  static constexpr std::array<const char*, kCount> Codes = {"EN", "RU", "ES", "PT", "FR", "DE"};

  // The event raised after every SetLanguage is the session's `shell.OnLanguageChanged`.

  // Clamps to 0..5, stores the language (flushed to disk) and raises OnLanguageChanged.
  static void SetLanguage(std::int32_t index);
  // The stored language, or (first run) the system's, stored and logged.
  static void EnsureLanguage();
  // Russian 1, Spanish 2, Portuguese 3, French 4, German 5; anything else 0 (English).
  static std::int32_t GetIndexFor(SystemLanguage lang);
  // The text of the interface language among six (or fewer: the last one stands in; empty for
  // none).
  static std::string Pick(const std::vector<std::string>& variants);
};

}  // namespace kavo
