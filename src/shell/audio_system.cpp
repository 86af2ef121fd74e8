/*
 * Plays music and short sounds through audio sources on one object kept across scenes. OnCreate
 * registers the first instance and publishes its clips and sources in the session; the other
 * methods reach the sources through SourceAt, which gives null when there is no instance, so
 * playback calls then stay silent. Source 0 carries music and source 1 the short sounds. The
 * volumes in the options are percentages, divided by 100 before use.
 */
#include "shell/audio_system.h"
#include "profile/game_session.h"

#include <algorithm>
#include <charconv>

#include "platform/log.h"
#include "platform/time.h"
#include "shell/options.h"

namespace kavo {

std::string AudioSystem::FloatText(float value) {
  char buffer[32];
  // With no format given, to_chars writes the shortest text that reads back as the same float,
  // whatever the locale: 0.35f gives "0.35".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc())
    return "0";
  return std::string(buffer, result.ptr);
}

AudioSource* AudioSystem::SourceAt(std::size_t index) {
  if (!GameSession::Current().shell.instance ||
      index >= GameSession::Current().shell.audiosources.size())
    return nullptr;
  return GameSession::Current().shell.audiosources[index].Get();
}

void AudioSystem::OnCreate() {
  // A second audio system removes its own object before it adds sources or touches the session, so
  // the first one's sources and music carry on.
  if (GameSession::Current().shell.instance &&
      GameSession::Current().shell.instance.Get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  GameSession::Current().shell.instance = Handle<AudioSystem>(this);
  GameObject::KeepAcrossLoads(&gameObject());
  GameSession::Current().shell._Mass = Mass;
  for (int i = 0; i < channels; ++i) {
    auto source = gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
  // This collects every source on the object, including ones that were there before the loop, so
  // the indexes used elsewhere follow this list and not the loop counter.
  GameSession::Current().shell.audiosources = gameObject().GetComponents<AudioSource>();
  if (GameSession::Current().shell.audiosources.size() >= 3) {
    GameSession::Current().shell.audiosources[0]->SetPriority(0);
    GameSession::Current().shell.audiosources[1]->SetPriority(128);
    GameSession::Current().shell.audiosources[2]->SetPriority(128);
  }
}

void AudioSystem::_CallSound(std::int32_t index) {
  if (!GameSession::Current().shell.enabled1)
    return;
  const float now = Time::TimeSinceStart();
  // The limit applies to each sound separately: a repeat of the same index within
  // kSoundRepeatSeconds is dropped, while other sounds still play. The time is stored only after a
  // sound has been played, so a failed call does not delay the next one.
  if (auto it = GameSession::Current().shell.lastPlayedTimes.find(index);
      it != GameSession::Current().shell.lastPlayedTimes.end() &&
      now - it->second < kSoundRepeatSeconds)
    return;
  AudioSource* source = SourceAt(1);
  AudioMass* mass = GameSession::Current().shell._Mass.Get();
  if (!source || !mass)
    return;  // no audio system in this run: silence
  // Rejects an index outside the list as well as an empty entry inside it.
  if (index < 0 || static_cast<std::size_t>(index) >= mass->Soundmass.size() ||
      !mass->Soundmass[static_cast<std::size_t>(index)]) {
    Log::Warning("[AudioSystem] no sound clip at index " + std::to_string(index));
    return;
  }
  source->PlayOneShot(mass->Soundmass[static_cast<std::size_t>(index)],
                      GameSession::Current().options.SoundVolume / 100.0f);
  GameSession::Current().shell.lastPlayedTimes[index] = now;
}

bool AudioSystem::_CallMusic(std::int32_t index, float /*volume*/, float StartWith, float speed) {
  // Asking for the current track returns false and lets it play on without a restart. The current
  // index changes only at the end of a successful call, so a failed request can be repeated.
  if (index == GameSession::Current().shell.indexMusicNow)
    return false;
  if (!GameSession::Current().shell.enabled1)
    return false;
  AudioSource* source = SourceAt(0);
  AudioMass* mass = GameSession::Current().shell._Mass.Get();
  if (!source || !mass)
    return false;
  if (index < 0 || static_cast<std::size_t>(index) >= mass->Audiomass.size() ||
      !mass->Audiomass[static_cast<std::size_t>(index)]) {
    Log::Warning("[AudioSystem] no music clip at index " + std::to_string(index));
    return false;
  }
  GameSession::Current().shell.PrevMusic = index;
  GameSession::Current().shell.ThisMusic = index;
  source->clip = mass->Audiomass[static_cast<std::size_t>(index)];
  source->playOnAwake = false;
  source->SetLoop(loop);
  source->SetPitch(speed);
  source->Play();
  source->SetVolume(GameSession::Current().options.MusicVolume / 100.0f);
  source->SetTime(StartWith);
  GameSession::Current().shell.indexMusicNow = index;
  return true;
}

void AudioSystem::_StopMusic() {
  AudioSource* source = SourceAt(0);
  if (!source)
    return;
  source->Stop();
  // No valid track has the index -1, so the same track can be started again. ThisMusic is left
  // alone for _ResumeMusic.
  GameSession::Current().shell.indexMusicNow = -1;
}

void AudioSystem::_ResumeMusic() {
  // Plays the remembered track from its beginning at normal pitch, not from where it stopped. If
  // that track is still the current one, the call changes nothing.
  _CallMusic(GameSession::Current().shell.ThisMusic, 0.0f, 0.0f, 1.0f);
}

void AudioSystem::_UpdateVolumeFromOptions() {
  if (!GameObject::Find("AudioSystem"))
    return;
  const float music = GameSession::Current().options.MusicVolume / 100.0f;
  const float sound = GameSession::Current().options.SoundVolume / 100.0f;
  Log::Info("[AudioSystem] music volume " + FloatText(music) + ", sound volume " +
            FloatText(sound));
  if (AudioSource* s = SourceAt(0))
    s->SetVolume(music);
  if (AudioSource* s = SourceAt(1))
    s->SetVolume(sound);
  if (AudioSource* s = SourceAt(2))
    s->SetVolume(sound);
}

void AudioSystem::ChangeVolume(float newVolume, std::int32_t Source, bool Smooth) {
  // The sign is tested first because a negative number turns into a huge index when cast to an
  // unsigned type.
  if (Source < 0 || !SourceAt(static_cast<std::size_t>(Source))) {
    Log::Warning("[AudioSystem] no audio source " + std::to_string(Source));
    return;
  }
  // Only the smooth path limits the target to 0..1; otherwise the value goes to the source as
  // given.
  if (Smooth)
    StartRoutine(timer(newVolume, Source));
  else
    SourceAt(static_cast<std::size_t>(Source))->SetVolume(newVolume);
}

Routine AudioSystem::timer(float nv, std::int32_t s) {
  Log::Info("im i in");
  // A volume is 0..1: a target beyond that would never be reached in 0.01 steps.
  nv = std::clamp(nv, 0.0f, 1.0f);
  if (!SourceAt(static_cast<std::size_t>(s)))
    co_return;
  // A handle is kept instead of a raw pointer because the source may be destroyed during a wait.
  // It is therefore tested again after each one.
  Handle<AudioSource> src = GameSession::Current().shell.audiosources[static_cast<std::size_t>(s)];
  float v = src->Volume();
  if (v < nv) {
    while (v < nv) {
      co_await WaitSeconds{0.01f};
      if (!src)
        co_return;
      src->SetVolume(v);
      v += 0.01f;
    }
  } else {
    while (v > nv) {
      co_await WaitSeconds{0.01f};
      if (!src)
        co_return;
      src->SetVolume(v);
      v -= 0.01f;
    }
  }
}

}  // namespace kavo
