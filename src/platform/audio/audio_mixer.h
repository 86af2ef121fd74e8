#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/engine_system.h"

namespace kavo {

using VoiceId = std::uint64_t;

// One sound to start.
struct VoiceRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  // 0..1, the source's volume times any one-shot scale
  float pitch = 1.0f;   // playback speed
  bool loop = false;
  int priority = 128;      // 0 highest .. 256 lowest, for choosing voices to drop
  float startTime = 0.0f;  // seconds into the clip
};

// Where audio sources send their sounds. The desktop backend mixes them for real; headless runs
// use a recording mixer. Installed as a system of the world; sources find it there.
class AudioMixer : public EngineSystem {
 public:
  // The started voice, or 0 when it could not start.
  virtual VoiceId Start(const VoiceRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void Seek(VoiceId voice, float seconds) = 0;

  // The mixer of the running world, or null.
  static AudioMixer* Current();
};

}  // namespace kavo
