#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "shell/audio_mass.h"

namespace kavo {

// Plays the game's music and sounds by number, in every scene. It lives on an object named
// "AudioSystem" that survives scene loads; a second one arriving with a scene removes itself.
// Everyone else plays through the static entry points. The same sound does not start again
// within 0.3 seconds.
class AudioSystem : public ComponentT<AudioSystem> {
 public:
  static constexpr bool loop = true;
  static constexpr int channels = 3;
  static constexpr float kSoundRepeatSeconds = 0.3f;

  Handle<AudioMass> Mass;
  Handle<AudioSource> musicNOW;
  Handle<GameObject> sameObjects;
  Handle<AudioSource> PlayerAudioSource;

  // The live system, its sources and what plays are the session's (`shell.instance`,
  // `shell.audiosources`, `shell.indexMusicNow`, ...).

  static void _CallSound(std::int32_t index);
  void CallSound(std::int32_t index) { _CallSound(index); }
  // False when the track plays already, sound is switched off or the track cannot start.
  // `volume` is not used: the options' music volume applies.
  static bool _CallMusic(std::int32_t index, float volume, float StartWith, float speed);
  bool CallMusic(std::int32_t index, float volume, float StartWith, float speed) {
    return _CallMusic(index, volume, StartWith, speed);
  }
  static void _StopMusic();
  void StopMusic() { _StopMusic(); }
  static void _ResumeMusic();
  static void UpdateVolumeFromOptions() { _UpdateVolumeFromOptions(); }
  static void _UpdateVolumeFromOptions();
  // Sets one source's volume at once, or fades it there in steps of 0.01 every 0.01 s.
  void ChangeVolume(float newVolume, std::int32_t Source, bool Smooth);

  void OnCreate() override;

  // Back to the first values, as at the start of a run (tests).

  // A float the way the log shows numbers: the shortest text that reads back the same value.
  static std::string FloatText(float value);

 private:
  Routine timer(float nv, std::int32_t s);
  // The source at `index` of the live system, or null.
  static AudioSource* SourceAt(std::size_t index);
};

}  // namespace kavo
