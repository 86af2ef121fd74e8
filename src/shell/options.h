#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace kavo {

// The player's settings, read by every screen. These statics hold what the options panel loads
// and changes; until it has run they keep their first values (volumes 40, language 0, dark
// theme).
class Options {
 public:
  static constexpr const char* ThemeKey = "Theme";

  static inline std::int32_t TheFirstLaunch = 0;
  static inline float MusicVolume = 40.0f;  // 0..100
  static inline float SoundVolume = 40.0f;  // 0..100
  static inline std::int32_t Language = 0;  // index into the language codes
  static inline bool CustomLang = false;
  static inline bool DarkTheme = true;
  static inline glm::vec4 LightThemeColor{0.0f};
  static inline glm::vec4 DarkThemeColor{0.0f};

  // Flips the theme and stores it ("Theme": 1 dark, 0 light). Redraws nothing.
  static void ChangeTheme();

  // Back to the first values, as at the start of a run (tests).
  static void ResetStaticState();
};

}  // namespace kavo
