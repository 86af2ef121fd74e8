#include "shell/options.h"

#include "platform/preference_store.h"

namespace kavo {

void Options::ChangeTheme() {
  DarkTheme = !DarkTheme;
  PreferenceStore::SetInt(ThemeKey, DarkTheme ? 1 : 0);
}

void Options::ResetStaticState() {
  TheFirstLaunch = 0;
  MusicVolume = 40.0f;
  SoundVolume = 40.0f;
  Language = 0;
  CustomLang = false;
  DarkTheme = true;
  LightThemeColor = glm::vec4(0.0f);
  DarkThemeColor = glm::vec4(0.0f);
}

}  // namespace kavo
