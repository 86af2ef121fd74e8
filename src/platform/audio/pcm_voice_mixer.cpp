/*
 * Mixes decoded sounds into one stream. Start admits a voice and returns its id, the setters look
 * the voice up by that id, and Mix moves the positions forward and drops voices that have ended.
 * Since a voice can end on the audio thread at any moment, a call with an id that is gone does
 * nothing. Ids count up from 1, which leaves 0 free to mean failure.
 */
#include "platform/audio/pcm_voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace kavo {

namespace {
float Finite(float v, float fallback) {
  return std::isfinite(v) ? v : fallback;
}
// One-shots may be scaled above the source's volume; a little headroom, no more.
constexpr float kMaxVoiceVolume = 4.0f;
// The same upper bound that AudioSource::SetPitch keeps.
constexpr float kMaxPitch = 3.0f;
}  // namespace

// The lower bounds of 1 matter later: Position divides by the rate, and Start looks for the
// weakest voice in a full list, which must not be empty.
PcmVoiceMixer::PcmVoiceMixer(int channels, int rate, int maxVoices)
    : channels_(std::max(channels, 1)),
      rate_(std::max(rate, 1)),
      maxVoices_(std::max(maxVoices, 1)) {}

// The caller must already hold the lock; std::mutex is not recursive, so taking it here again
// would not work. The pointer goes stale as soon as voices_ changes, so it must not outlive that
// lock.
PcmVoiceMixer::Voice* PcmVoiceMixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id)
      return &v;
  return nullptr;
}

const PcmVoiceMixer::Voice* PcmVoiceMixer::Find(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.id == id)
      return &v;
  return nullptr;
}

VoiceId PcmVoiceMixer::Start(std::shared_ptr<const PcmBuffer> buffer, float volume, float pitch,
                             bool loop, int priority, float startSeconds) {
  // Mix steps through the samples with the mixer's channel count, so a buffer with another count
  // would be read out of bounds or out of step. An empty one would make the loop's fmod divide by
  // 0.
  if (!buffer || buffer->Frames() == 0 || buffer->channels != channels_)
    return 0;
  std::lock_guard lock(mutex_);
  if (static_cast<int>(voices_.size()) >= maxVoices_) {
    // The least important voice (highest number; the oldest of equals) makes way, unless every
    // voice matters more than the new one.
    auto weakest = voices_.begin();
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
      if (it->priority > weakest->priority)
        weakest = it;
    // Equals give way to the newcomer: if the highest number present is 200, a new voice of 200
    // replaces it and one of 201 is refused.
    if (weakest->priority < priority)
      return 0;
    voices_.erase(weakest);
  }
  const double frames = static_cast<double>(buffer->Frames());
  // Seconds become frames: 0.5 s at rate 44100 is frame 22050. Past the end a loop wraps, so 2.5 s
  // into a sound of 1 s starts at 0.5 s; other voices start at the end and the next Mix removes
  // them.
  double start = std::max(0.0, static_cast<double>(Finite(startSeconds, 0.0f))) * rate_;
  if (start >= frames)
    start = loop ? std::fmod(start, frames) : frames;
  Voice v{++lastId_,
          std::move(buffer),
          start,
          std::clamp(Finite(volume, 1.0f), 0.0f, kMaxVoiceVolume),
          std::clamp(Finite(pitch, 1.0f), 0.0f, kMaxPitch),
          loop,
          priority};
  voices_.push_back(std::move(v));
  return lastId_;
}

void PcmVoiceMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void PcmVoiceMixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

// A value that is not finite leaves the current volume as it is; SetPitch and SetMasterVolume do
// likewise.
void PcmVoiceMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice))
    v->volume = std::clamp(Finite(volume, v->volume), 0.0f, kMaxVoiceVolume);
}

void PcmVoiceMixer::SetPitch(VoiceId voice, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice))
    v->pitch = std::clamp(Finite(pitch, v->pitch), 0.0f, kMaxPitch);
}

void PcmVoiceMixer::SetLoop(VoiceId voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(voice))
    v->loop = loop;
}

void PcmVoiceMixer::Seek(VoiceId voice, float seconds) {
  std::lock_guard lock(mutex_);
  Voice* v = Find(voice);
  if (!v || !std::isfinite(seconds))
    return;
  const double frames = static_cast<double>(v->buffer->Frames());
  double p = std::max(0.0, static_cast<double>(seconds)) * rate_;
  // A voice without loop that is moved past its end still counts as playing until the next Mix
  // drops it.
  if (p >= frames)
    p = v->loop ? std::fmod(p, frames) : frames;
  v->position = p;
}

void PcmVoiceMixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = std::clamp(Finite(volume, master_), 0.0f, 1.0f);
}

bool PcmVoiceMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return Find(voice) != nullptr;
}

int PcmVoiceMixer::VoiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

float PcmVoiceMixer::Position(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = Find(voice);
  return v ? static_cast<float>(v->position / rate_) : 0.0f;
}

void PcmVoiceMixer::Mix(float* out, int frames) {
  if (!out || frames <= 0)
    return;
  std::lock_guard lock(mutex_);
  const std::size_t ch = static_cast<std::size_t>(channels_);
  for (Voice& v : voices_) {
    const float* s = v.buffer->samples.data();
    const std::size_t count = v.buffer->Frames();
    const double end = static_cast<double>(count);
    // The lock is held for the whole block, so a volume change is heard from the next block on.
    const float gain = v.volume * master_;
    for (int f = 0; f < frames; ++f) {
      // Checked before reading, because the last step may have passed the end; after it, frame i0
      // lies within the buffer.
      if (v.position >= end) {
        if (!v.loop)
          break;
        v.position = std::fmod(v.position, end);
      }
      const std::size_t i0 = static_cast<std::size_t>(v.position);
      // The fraction blends two neighbouring frames: position 10.25 takes three quarters of frame
      // 10 and one quarter of frame 11.
      const float t = static_cast<float>(v.position - static_cast<double>(i0));
      // The frame after the last is the first again for a loop, silence otherwise.
      const std::size_t i1 = i0 + 1 < count ? i0 + 1 : (v.loop ? 0 : i0);
      for (std::size_t c = 0; c < ch; ++c) {
        const float a = s[i0 * ch + c], b = s[i1 * ch + c];
        out[static_cast<std::size_t>(f) * ch + c] += (a + (b - a) * t) * gain;
      }
      v.position += v.pitch;
    }
  }
  // Done after the loop so that erasing doesn't disturb the iteration. A looping voice past its
  // end stays and wraps in the next block.
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= static_cast<double>(v.buffer->Frames());
  });
  // Limiting waits until all voices are added: 0.8 + 0.7 - 0.6 comes out as 0.9, while limiting
  // after each voice would give 0.4.
  const std::size_t n = static_cast<std::size_t>(frames) * ch;
  for (std::size_t i = 0; i < n; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace kavo
