#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace kavo {

// A mixer that plays nothing and writes down every call, for headless runs and tests.
class RecordingAudioMixer : public AudioMixer {
 public:
  enum class Kind { Start, Stop, SetVolume, SetPitch, SetLoop, Seek };
  struct Call {
    Kind kind;
    VoiceId voice = 0;
    std::string clip;  // for Start
    float volume = 0.0f;
    float pitch = 0.0f;
    bool loop = false;
    int priority = 0;
    float seconds = 0.0f;  // start time or seek target
  };

  VoiceId Start(const VoiceRequest& request) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Seek(VoiceId voice, float seconds) override;

  const std::vector<Call>& Calls() const { return calls_; }
  std::vector<Call> CallsOf(Kind kind) const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  VoiceId lastVoice_ = 0;
};

}  // namespace kavo
