#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/pcm_voice_mixer.h"

namespace kavo {

// Plays sound on the desktop through SDL2_mixer: clips (WAV and Ogg Vorbis files) are decoded
// once into the device's format and mixed by a software voice mixer (volume, pitch, loop,
// playback position; one-shots overlap). Long looping tracks (music) are voices like any other,
// so they start at any position and change speed. Without an audio device the mixer logs once
// and stays silent; every call still succeeds for the game. Install it as a world system.
class SdlAudioMixer : public AudioMixer {
 public:
  SdlAudioMixer();
  ~SdlAudioMixer() override;
  SdlAudioMixer(const SdlAudioMixer&) = delete;
  SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Seek(VoiceId voice, float seconds) override;

  // Scales every sound (0..1).
  void SetMasterVolume(float volume);
  // True once the audio device is open.
  bool HasDevice() const { return mixer_ != nullptr; }
  int PlayingVoices() const { return mixer_ ? mixer_->VoiceCount() : 0; }

 private:
  bool Open();
  std::shared_ptr<const PcmBuffer> Decode(const AudioClip& clip);
  static void PostMix(void* self, unsigned char* stream, int bytes);

  bool tried_ = false;
  bool audioInit_ = false;
  std::unique_ptr<PcmVoiceMixer> mixer_;
  std::map<std::string, std::shared_ptr<const PcmBuffer>> clips_;
  std::map<std::string, bool> failed_;
  // Silent voices (no device or a clip that cannot be read) still get ids of their own.
  VoiceId silentIds_ = VoiceId{1} << 62;
  float master_ = 1.0f;
};

}  // namespace kavo
