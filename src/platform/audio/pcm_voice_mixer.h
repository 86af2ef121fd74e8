#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace kavo {

// Decoded sound: interleaved float samples at the mixer's rate and channel count.
struct PcmBuffer {
  std::vector<float> samples;
  int channels = 2;
  int rate = 44100;

  std::size_t Frames() const {
    return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
  }
  float Seconds() const {
    return rate > 0 ? static_cast<float>(Frames()) / static_cast<float>(rate) : 0.0f;
  }
};

// Mixes voices of decoded sound into an output stream in software: per-voice volume, pitch
// (playback speed, resampled linearly), looping, seeking and a voice limit that drops the
// least important voice. The audio device's thread calls Mix while the game's thread starts
// and changes voices; every call takes the mixer's lock.
class PcmVoiceMixer {
 public:
  PcmVoiceMixer(int channels, int rate, int maxVoices = 32);

  // 0 when the buffer is empty or every voice is busy with more important sounds.
  VoiceId Start(std::shared_ptr<const PcmBuffer> buffer, float volume, float pitch, bool loop,
                int priority, float startSeconds);
  void Stop(VoiceId voice);
  void StopAll();
  void SetVolume(VoiceId voice, float volume);
  void SetPitch(VoiceId voice, float pitch);
  void SetLoop(VoiceId voice, bool loop);
  void Seek(VoiceId voice, float seconds);
  // Scales every voice (the master volume), 0..1.
  void SetMasterVolume(float volume);

  bool IsPlaying(VoiceId voice) const;
  int VoiceCount() const;
  // Seconds into the voice's sound (0 when it does not play).
  float Position(VoiceId voice) const;

  // Adds `frames` frames of every voice into `out` (interleaved, the mixer's channel count),
  // keeping the sum within -1..1. Voices that reach their end stop.
  void Mix(float* out, int frames);

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const PcmBuffer> buffer;
    double position;  // in frames
    float volume;
    float pitch;
    bool loop;
    int priority;
  };
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  const int channels_;
  const int rate_;
  const int maxVoices_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId lastId_ = 0;
  float master_ = 1.0f;
};

}  // namespace kavo
