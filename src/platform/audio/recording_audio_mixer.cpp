/*
 * Turns each mixer call into an entry of one list, in the order of the calls, so that a test can
 * read back what was asked for. Voices are not tracked: a call with an unknown or stopped id is
 * written down like any other.
 */
#include "platform/audio/recording_audio_mixer.h"

namespace kavo {

VoiceId RecordingAudioMixer::Start(const VoiceRequest& r) {
  Call c{Kind::Start};
  // Ids begin at 1, so a caller never takes the answer for a failed start. Clear doesn't reset the
  // counter, so ids stay unique across it.
  c.voice = ++lastVoice_;
  c.clip = r.clip ? r.clip->Name() : std::string();
  c.volume = r.volume;
  c.pitch = r.pitch;
  c.loop = r.loop;
  c.priority = r.priority;
  c.seconds = r.startTime;
  calls_.push_back(c);
  return c.voice;
}

void RecordingAudioMixer::Stop(VoiceId voice) {
  calls_.push_back({Kind::Stop, voice});
}
void RecordingAudioMixer::SetVolume(VoiceId voice, float volume) {
  Call c{Kind::SetVolume, voice};
  c.volume = volume;
  calls_.push_back(c);
}
void RecordingAudioMixer::SetPitch(VoiceId voice, float pitch) {
  Call c{Kind::SetPitch, voice};
  c.pitch = pitch;
  calls_.push_back(c);
}
void RecordingAudioMixer::SetLoop(VoiceId voice, bool loop) {
  Call c{Kind::SetLoop, voice};
  c.loop = loop;
  calls_.push_back(c);
}
void RecordingAudioMixer::Seek(VoiceId voice, float seconds) {
  Call c{Kind::Seek, voice};
  c.seconds = seconds;
  calls_.push_back(c);
}

std::vector<RecordingAudioMixer::Call> RecordingAudioMixer::CallsOf(Kind kind) const {
  std::vector<Call> out;
  for (auto& c : calls_)
    if (c.kind == kind)
      out.push_back(c);
  return out;
}

}  // namespace kavo
