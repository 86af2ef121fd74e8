#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/ui/enabled_registry.h"
#include "shell/ad_state.h"

namespace kavo {

class AudioMass;
class AudioSystem;
class ConfirmDialog;
class ParticleManager;
class ReminderToasts;
class Toast;

// The menu's, the logo's, the languages' and the sound's state in one game.
struct ShellState {
  // --- the menu (MainMenuManager) ---
  // The collection shows the set's box (true) or its model.
  bool ShowBox = true;
  // The tab the next menu load opens on ("" for the collection).
  std::string TabOnNextLoad;

  // --- the logo (LogoAppearance) ---
  bool AttentionNext = true;
  // Once per game: a later load of the menu removes the logo at once.
  bool HasBeenShown = false;

  // --- the languages (LanguageManager) ---
  // Raised when the player picks another language.
  Event<> OnLanguageChanged;

  // --- the sound (AudioSystem) ---
  Handle<AudioMass> _Mass;
  // 0 plays music, 1 plays sounds, 2 follows the sound volume.
  std::vector<Handle<AudioSource>> audiosources;
  bool enabled1 = true;
  std::int32_t PrevMusic = -1;
  std::int32_t ThisMusic = -1;
  std::int32_t indexMusicNow = -1;
  std::int32_t pausedMusicindex = 0;
  Handle<AudioSystem> instance;
  // Game time at which each sound index last started.
  std::map<std::int32_t, float> lastPlayedTimes;

  // --- the effects and the notices (ParticleManager, Toast, ReminderToasts, ConfirmDialog) ---
  // The live effect pools (`ParticleManager::Instance()`).
  Handle<ParticleManager> particleManager;
  // The one toast and the reminders' toasts, made once per game and kept across scenes.
  Handle<Toast> toast;
  Handle<ReminderToasts> reminderToasts;
  // The confirmation questions that are enabled, in the order they opened.
  EnabledRegistry<ConfirmDialog> confirmDialogs;

  // --- the advertising front (AdManager) ---
  AdState ads;

  // --- the developer's debug panel (DebugWindowBuilder) ---
  // Placed only in a game started for debugging.
  bool debugPanelEnabled = false;
};

}  // namespace kavo
