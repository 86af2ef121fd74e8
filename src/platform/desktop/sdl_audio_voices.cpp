// The voice operations of the game's mixer, shared by the desktop's and the browser's audio
// output: each clip is decoded once, then mixed in software by the PcmVoiceMixer. Only opening
// the output and decoding a clip differ between the two (sdl_audio_mixer.cpp and
// web/web_audio_mixer.cpp).
#include <algorithm>
#include <cmath>

#include "platform/desktop/sdl_audio_mixer.h"

namespace kavo {

VoiceId SdlAudioMixer::Start(const VoiceRequest& request) {
  if (!request.clip)
    return 0;
  if (!Open())
    return ++silentIds_;
  auto buffer = Decode(*request.clip);
  if (!buffer)
    return ++silentIds_;
  return mixer_->Start(buffer, request.volume, request.pitch, request.loop, request.priority,
                       request.startTime);
}

void SdlAudioMixer::Stop(VoiceId voice) {
  if (mixer_)
    mixer_->Stop(voice);
}

void SdlAudioMixer::SetVolume(VoiceId voice, float volume) {
  if (mixer_)
    mixer_->SetVolume(voice, volume);
}

void SdlAudioMixer::SetPitch(VoiceId voice, float pitch) {
  if (mixer_)
    mixer_->SetPitch(voice, pitch);
}

void SdlAudioMixer::SetLoop(VoiceId voice, bool loop) {
  if (mixer_)
    mixer_->SetLoop(voice, loop);
}

void SdlAudioMixer::Seek(VoiceId voice, float seconds) {
  if (mixer_)
    mixer_->Seek(voice, seconds);
}

void SdlAudioMixer::SetMasterVolume(float volume) {
  master_ = std::clamp(std::isfinite(volume) ? volume : master_, 0.0f, 1.0f);
  if (mixer_)
    mixer_->SetMasterVolume(master_);
}

}  // namespace kavo
