/*
 * Keeps the playback state of a source and passes changes on to the world's mixer when there is
 * one. OnFrame moves the main clip and the one-shots forward by its own clock and doesn't ask the
 * mixer, so a clip ends at the same moment with or without sound. A voice of 0 means that nothing
 * was started. Disabling and destroying both go through Stop.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

namespace kavo {

namespace {
bool Finite(float v, const char* what) {
  if (std::isfinite(v))
    return true;
  Log::Warning(std::string("AudioSource: ") + what + " must be a finite number; ignored");
  return false;
}
}  // namespace

// Position, voice and one-shots are left at their defaults: a copied voice id would let the clone
// stop or change the original's sound.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentT(o),
      clip(o.clip),
      playOnAwake(o.playOnAwake),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      priority_(o.priority_) {}

void AudioSource::SetVolume(float volume) {
  if (!Finite(volume, "volume"))
    return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioMixer* m = AudioMixer::Current()) {
    if (playing_ && voice_)
      m->SetVolume(voice_, volume_);
    // The scale is stored with each one-shot so that its share survives a volume change: scale 0.5
    // at volume 0.8 gives 0.4.
    for (auto& s : oneShots_)
      m->SetVolume(s.voice, volume_ * s.scale);
  }
}

void AudioSource::SetPitch(float pitch) {
  if (!Finite(pitch, "pitch"))
    return;
  pitch_ = std::clamp(pitch, 0.0f, 3.0f);
  if (AudioMixer* m = AudioMixer::Current()) {
    if (playing_ && voice_)
      m->SetPitch(voice_, pitch_);
    for (auto& s : oneShots_)
      m->SetPitch(s.voice, pitch_);
  }
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (AudioMixer* m = AudioMixer::Current(); m && playing_ && voice_)
    m->SetLoop(voice_, loop_);
}

// The mixer has no call for changing a running voice's priority, so the new value counts from the
// next Play or PlayOneShot.
void AudioSource::SetPriority(int priority) {
  priority_ = std::clamp(priority, 0, 256);
}

void AudioSource::SetTime(float seconds) {
  if (!Finite(seconds, "time"))
    return;
  float length = clip ? clip->Length() : 0.0f;
  seconds = std::max(seconds, 0.0f);
  // A length of 0 means unknown, and then there is no upper limit.
  if (length > 0.0f)
    seconds = std::min(seconds, length);
  time_ = seconds;
  if (AudioMixer* m = AudioMixer::Current(); m && playing_ && voice_)
    m->Seek(voice_, time_);
}

void AudioSource::Play() {
  if (!clip) {
    std::string owner = HasOwner() ? gameObject().Name() : std::string("?");
    Log::Warning("AudioSource on '" + owner + "': no clip to play");
    return;
  }
  AudioMixer* m = AudioMixer::Current();
  // Must come before voice_ is overwritten, or the old voice would play on with nobody holding its
  // id.
  if (m && playing_ && voice_)
    m->Stop(voice_);
  time_ = 0.0f;
  playing_ = true;
  voice_ = m ? m->Start({clip, volume_, pitch_, loop_, priority_, 0.0f}) : 0;
}

void AudioSource::Stop() {
  AudioMixer* m = AudioMixer::Current();
  if (m) {
    if (playing_ && voice_)
      m->Stop(voice_);
    for (auto& s : oneShots_)
      m->Stop(s.voice);
  }
  oneShots_.clear();
  playing_ = false;
  voice_ = 0;
  time_ = 0.0f;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("AudioSource: PlayOneShot without a clip");
    return;
  }
  if (!Finite(volumeScale, "volume scale"))
    return;
  volumeScale = std::max(volumeScale, 0.0f);
  AudioMixer* m = AudioMixer::Current();
  VoiceId v = m ? m->Start({oneShot, volume_ * volumeScale, pitch_, false, priority_, 0.0f}) : 0;
  // Kept even when no voice started, so OneShotCount reports it until its time is up. A clip of
  // unknown length has length 0 and goes at the next OnFrame.
  oneShots_.push_back({v, oneShot->Length(), 0.0f, volumeScale});
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip)
    Play();
}

void AudioSource::OnFrame() {
  // At pitch 2 a clip of 3 s is over after 1.5 s; at pitch 0 the time stands still.
  float dt = ::kavo::Time::UnscaledDeltaTime() * pitch_;
  if (playing_) {
    float length = clip ? clip->Length() : 0.0f;
    time_ += dt;
    // A clip of unknown length doesn't end by itself; it counts as playing until Stop.
    if (length > 0.0f && time_ >= length) {
      if (loop_) {
        // Keeps the overshoot, so 3.1 s in a loop of 3 s goes on at 0.1 s.
        time_ = std::fmod(time_, length);
      } else {
        playing_ = false;  // the clip ended by itself
        voice_ = 0;
        time_ = 0.0f;
      }
    }
  }
  for (auto& s : oneShots_)
    s.elapsed += dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.elapsed >= s.length; });
}

void AudioSource::OnDisable() {
  Stop();
}
void AudioSource::OnDestroy() {
  Stop();
}

}  // namespace kavo
