#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace kavo {

// The player's settings, read by every screen. The session's `options` hold what the options
// panel loads and changes; until a panel has been created they keep their first values
// (volumes 40, language 0, dark theme). The component sits on the options panel: it loads the
// settings (running the first-launch set-up once per installation) and serves the panel's sliders.
class Options : public ComponentT<Options> {
 public:
  static constexpr const char* FirstLaunchKey = "TheFirstLaunch";
  static constexpr const char* MusicVolumeKey = "MusicVolume";
  static constexpr const char* SoundVolumeKey = "SoundVolume";
  static constexpr const char* ThemeKey = "Theme";
  static constexpr const char* LanguageKey = "Language";
  // 1: a pattern per colour on the loose pieces and the colour square; off unless set.
  static constexpr const char* ColorPatternsKey = "ColorPatterns";
  static constexpr int kFlagSlots = 10;

  // Flag picture per language index (six of the slots are used).
  std::vector<std::shared_ptr<const Sprite>> Flags =
      std::vector<std::shared_ptr<const Sprite>>(kFlagSlots);
  Handle<Slider> LanguageSlider;  // may be absent
  Handle<Image> FlagHandler;      // may be absent
  Handle<Slider> SoundSlider;
  Handle<Slider> MusicSlider;

  // Loads the settings; on the first launch stores volumes 50, the dark theme and the system's
  // language.
  void OnCreate() override;
  // Puts the stored volumes on the sliders and applies the language to every label.
  void OnFirstFrame() override;

  // Volume sliders: the value is used as it is and stored as a whole number.
  static void ChangeMusic(const Slider& slider);
  static void ChangeSound(const Slider& slider);
  // Stores the current language.
  static void ChangeLang();
  // Flips the theme and stores it ("Theme": 1 dark, 0 light). Redraws nothing.
  static void ChangeTheme();
  // Flips the colour patterns and stores them ("ColorPatterns": 1 on, 0 off); the build scene
  // reads them when it opens.
  static void ChangeColorPatterns();
  // The panel's test-sound button.
  void testSound();
  // The language slider: the nearest index (halves to even) becomes the language.
  void OnLanguageSliderChanged(float value);
  // Shows the flag of this language index when there is one.
  void UpdateFlag(std::int32_t idx);

  // Every stored setting outside its range (a damaged or hand-edited preferences file) is
  // put back inside it: clamped to the nearest end, stored so, with a warning naming the key.
  // "TheFirstLaunch" other than 0 reads as a later launch and becomes 1.
  static void RepairStoredSettings();
};

}  // namespace kavo
