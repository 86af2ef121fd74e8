#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace kavo {

// The player's settings as one game holds them (the options panel loads and changes them; the
// preference store keeps them). Until a panel has been created they keep these first values.
struct Settings {
  std::int32_t TheFirstLaunch = 0;
  float MusicVolume = 40.0f;  // 0..100
  float SoundVolume = 40.0f;  // 0..100
  std::int32_t Language = 0;  // index into the language codes
  bool CustomLang = false;
  bool DarkTheme = true;
  bool ColorPatterns = false;
  glm::vec4 LightThemeColor{0.0f};
  glm::vec4 DarkThemeColor{0.0f};
};

}  // namespace kavo
