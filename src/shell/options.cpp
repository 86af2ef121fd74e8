/*
 * Carries the player's settings between the preference store and the session's options, and hands
 * volume and language changes on to the audio and language code. OnCreate repairs the store before
 * reading it, then either loads the saved values or sets up the first launch; OnFirstFrame later
 * pushes the session's values to the sliders and the language manager. The volume, theme and
 * colour pattern handlers change the session first and store from it, so the session is the
 * working copy and the store its saved form.
 */
#include "shell/options.h"
#include "profile/game_session.h"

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
    // A key that was never stored stays absent, so the reader's own default still applies.
    if (!PreferenceStore::HasKey(r.key))
      continue;
    const int stored = PreferenceStore::GetInt(r.key, r.lo);
    // A stored volume of 250 becomes 100, and a theme of -3 becomes 0.
    const int clamped = std::clamp(stored, r.lo, r.hi);
    if (clamped != stored)
      repair(r.key, stored, clamped);
  }
  // Kept out of the clamped table because clamping -5 would give 0, which would run the
  // first-launch set-up again and overwrite the player's volumes and theme.
  if (PreferenceStore::HasKey(FirstLaunchKey)) {
    const int stored = PreferenceStore::GetInt(FirstLaunchKey, 0);
    if (stored != 0 && stored != 1)
      repair(FirstLaunchKey, stored, 1);
  }
}

void Options::OnCreate() {
  RepairStoredSettings();
  GameSession::Current().options.TheFirstLaunch = PreferenceStore::GetInt(FirstLaunchKey, 0);
  if (GameSession::Current().options.TheFirstLaunch != 0) {
    // On a later launch a missing volume key reads as 0, which is silence, and a missing theme key
    // as light.
    GameSession::Current().options.MusicVolume =
        static_cast<float>(PreferenceStore::GetInt(MusicVolumeKey, 0));
    GameSession::Current().options.SoundVolume =
        static_cast<float>(PreferenceStore::GetInt(SoundVolumeKey, 0));
    GameSession::Current().options.DarkTheme = PreferenceStore::GetInt(ThemeKey, 0) == 1;
  } else {
    GameSession::Current().options.TheFirstLaunch = 1;
    PreferenceStore::SetInt(FirstLaunchKey, 1);
    GameSession::Current().options.MusicVolume = 50.0f;
    GameSession::Current().options.SoundVolume = 50.0f;
    PreferenceStore::SetInt(MusicVolumeKey, 50);
    PreferenceStore::SetInt(SoundVolumeKey, 50);
    LanguageManager::EnsureLanguage();
    PreferenceStore::SetInt(ThemeKey, 1);
  }
  // Read after both branches so that a language stored by the first-launch set-up is picked up
  // too.
  GameSession::Current().options.Language = PreferenceStore::GetInt(LanguageKey, 0);
  GameSession::Current().options.ColorPatterns = PreferenceStore::GetInt(ColorPatternsKey, 0) == 1;
  if (Slider* slider = LanguageSlider.Get()) {
    // Set silently and before the listener is added, so loading the language does not count as the
    // player changing it.
    slider->SetValueWithoutNotify(static_cast<float>(GameSession::Current().options.Language));
    // The listener holds a handle, not a bare pointer, and does nothing if the panel is gone when
    // the slider moves.
    Handle<Options> self(this);
    slider->AddListener([self](float value) {
      if (Options* options = self.Get())
        options->OnLanguageSliderChanged(value);
    });
  }
  UpdateFlag(GameSession::Current().options.Language);
}

void Options::OnFirstFrame() {
  if (Slider* music = MusicSlider.Get())
    music->SetValue(GameSession::Current().options.MusicVolume);
  if (Slider* sound = SoundSlider.Get())
    sound->SetValue(GameSession::Current().options.SoundVolume);
  LanguageManager::SetLanguage(GameSession::Current().options.Language);
}

void Options::ChangeMusic(const Slider& slider) {
  GameSession::Current().options.MusicVolume = slider.Value();
  // The session keeps the fraction while the store drops it: 49.7 plays as 49.7 but is loaded as
  // 49 next time.
  PreferenceStore::SetInt(MusicVolumeKey,
                          static_cast<int>(GameSession::Current().options.MusicVolume));
  AudioSystem::UpdateVolumeFromOptions();
}

void Options::ChangeSound(const Slider& slider) {
  GameSession::Current().options.SoundVolume = slider.Value();
  PreferenceStore::SetInt(SoundVolumeKey,
                          static_cast<int>(GameSession::Current().options.SoundVolume));
  AudioSystem::UpdateVolumeFromOptions();
  // Played after the volume update so that the player hears the level just chosen.
  AudioSystem::_CallSound(1);
}

void Options::ChangeLang() {
  // Takes no value: it saves whatever language the session holds, so the session must be changed
  // before this is called.
  PreferenceStore::SetInt(LanguageKey, GameSession::Current().options.Language);
}

void Options::ChangeTheme() {
  GameSession::Current().options.DarkTheme = !GameSession::Current().options.DarkTheme;
  PreferenceStore::SetInt(ThemeKey, GameSession::Current().options.DarkTheme ? 1 : 0);
}

void Options::ChangeColorPatterns() {
  GameSession::Current().options.ColorPatterns = !GameSession::Current().options.ColorPatterns;
  PreferenceStore::SetInt(ColorPatternsKey, GameSession::Current().options.ColorPatterns ? 1 : 0);
}

void Options::testSound() {
  AudioSystem::_CallSound(Sounds::kPlace);
}

void Options::OnLanguageSliderChanged(float value) {
  // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
  const float rounded = std::nearbyint(value);
  // NaN, infinity and magnitudes of a million or more become language 0, because converting a
  // float that does not fit the integer type is undefined behaviour.
  const auto index = std::isfinite(rounded) && std::fabs(rounded) < 1e6f
                         ? static_cast<std::int32_t>(rounded)
                         : std::int32_t{0};
  LanguageManager::SetLanguage(index);
  UpdateFlag(index);
}

void Options::UpdateFlag(std::int32_t idx) {
  Image* flag = FlagHandler.Get();
  // An index outside Flags leaves the current picture in place. The sign is tested before the
  // cast, since a negative index would turn into a huge unsigned one.
  if (!flag || idx < 0 || static_cast<std::size_t>(idx) >= Flags.size())
    return;
  flag->sprite = Flags[static_cast<std::size_t>(idx)];
}

}  // namespace kavo
