#include "shell/options.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/log.h"
#include "platform/preference_store.h"
#include "shell/audio_system.h"
#include "shell/language_manager.h"
#include "shell/sound_ids.h"

namespace kavo {

void Options::RepairStoredSettings() {
  struct Range {
    const char* key;
    int lo, hi;
  };
  static constexpr Range kRanges[] = {
      {MusicVolumeKey, 0, 100}, {SoundVolumeKey, 0, 100}, {ThemeKey, 0, 1},
      {LanguageKey, 0, 5},      {ColorPatternsKey, 0, 1},
  };
  auto repair = [](const char* key, int stored, int repaired) {
    Log::Warning("⚠️ [Options] \"" + std::string(key) + "\" = " + std::to_string(stored) +
                 " вне допустимого, исправлено на " + std::to_string(repaired));
    PreferenceStore::SetInt(key, repaired);
  };
  for (const Range& r : kRanges) {
    if (!PreferenceStore::HasKey(r.key))
      continue;
    const int stored = PreferenceStore::GetInt(r.key, r.lo);
    const int clamped = std::clamp(stored, r.lo, r.hi);
    if (clamped != stored)
      repair(r.key, stored, clamped);
  }
  if (PreferenceStore::HasKey(FirstLaunchKey)) {
    const int stored = PreferenceStore::GetInt(FirstLaunchKey, 0);
    if (stored != 0 && stored != 1)
      repair(FirstLaunchKey, stored, 1);
  }
}

void Options::OnCreate() {
  RepairStoredSettings();
  TheFirstLaunch = PreferenceStore::GetInt(FirstLaunchKey, 0);
  if (TheFirstLaunch != 0) {
    MusicVolume = static_cast<float>(PreferenceStore::GetInt(MusicVolumeKey, 0));
    SoundVolume = static_cast<float>(PreferenceStore::GetInt(SoundVolumeKey, 0));
    DarkTheme = PreferenceStore::GetInt(ThemeKey, 0) == 1;
  } else {
    TheFirstLaunch = 1;
    PreferenceStore::SetInt(FirstLaunchKey, 1);
    MusicVolume = 50.0f;
    SoundVolume = 50.0f;
    PreferenceStore::SetInt(MusicVolumeKey, 50);
    PreferenceStore::SetInt(SoundVolumeKey, 50);
    LanguageManager::EnsureLanguage();
    PreferenceStore::SetInt(ThemeKey, 1);
  }
  Language = PreferenceStore::GetInt(LanguageKey, 0);
  ColorPatterns = PreferenceStore::GetInt(ColorPatternsKey, 0) == 1;
  if (Slider* slider = LanguageSlider.Get()) {
    slider->SetValueWithoutNotify(static_cast<float>(Language));
    Handle<Options> self(this);
    slider->AddListener([self](float value) {
      if (Options* options = self.Get())
        options->OnLanguageSliderChanged(value);
    });
  }
  UpdateFlag(Language);
}

void Options::OnFirstFrame() {
  if (Slider* music = MusicSlider.Get())
    music->SetValue(MusicVolume);
  if (Slider* sound = SoundSlider.Get())
    sound->SetValue(SoundVolume);
  LanguageManager::SetLanguage(Language);
}

void Options::ChangeMusic(const Slider& slider) {
  MusicVolume = slider.Value();
  PreferenceStore::SetInt(MusicVolumeKey, static_cast<int>(MusicVolume));
  AudioSystem::UpdateVolumeFromOptions();
}

void Options::ChangeSound(const Slider& slider) {
  SoundVolume = slider.Value();
  PreferenceStore::SetInt(SoundVolumeKey, static_cast<int>(SoundVolume));
  AudioSystem::UpdateVolumeFromOptions();
  AudioSystem::_CallSound(1);
}

void Options::ChangeLang() {
  PreferenceStore::SetInt(LanguageKey, Language);
}

void Options::ChangeTheme() {
  DarkTheme = !DarkTheme;
  PreferenceStore::SetInt(ThemeKey, DarkTheme ? 1 : 0);
}

void Options::ChangeColorPatterns() {
  ColorPatterns = !ColorPatterns;
  PreferenceStore::SetInt(ColorPatternsKey, ColorPatterns ? 1 : 0);
}

void Options::testSound() {
  AudioSystem::_CallSound(Sounds::kPlace);
}

void Options::OnLanguageSliderChanged(float value) {
  // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
  const float rounded = std::nearbyint(value);
  const auto index = std::isfinite(rounded) && std::fabs(rounded) < 1e6f
                         ? static_cast<std::int32_t>(rounded)
                         : std::int32_t{0};
  LanguageManager::SetLanguage(index);
  UpdateFlag(index);
}

void Options::UpdateFlag(std::int32_t idx) {
  Image* flag = FlagHandler.Get();
  if (!flag || idx < 0 || static_cast<std::size_t>(idx) >= Flags.size())
    return;
  flag->sprite = Flags[static_cast<std::size_t>(idx)];
}

void Options::ResetStaticState() {
  TheFirstLaunch = 0;
  MusicVolume = 40.0f;
  SoundVolume = 40.0f;
  Language = 0;
  CustomLang = false;
  DarkTheme = true;
  ColorPatterns = false;
  LightThemeColor = glm::vec4(0.0f);
  DarkThemeColor = glm::vec4(0.0f);
}

}  // namespace kavo
