#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/component.h"

namespace kavo {

// Plays clips on its object through the world's mixer: one main clip (Play, Stop, loop,
// playback position) and any number of overlapping one-shots. The playback position advances
// with real time times the pitch, so headless runs know when a clip has ended. Without a mixer
// the source keeps its state and plays nothing. A cloned source starts silent.
class AudioSource : public ComponentT<AudioSource> {
 public:
  std::shared_ptr<const AudioClip> clip;
  // Play the clip when the source is enabled.
  bool playOnAwake = true;

  AudioSource() = default;
  AudioSource(const AudioSource& other);

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // kept within 0..1
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);  // kept within 0..3
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  int Priority() const { return priority_; }
  void SetPriority(int priority);  // kept within 0..256; 0 is the highest
  // Seconds into the main clip.
  float Time() const { return time_; }
  void SetTime(float seconds);  // kept within the clip's length

  // Starts the main clip from its beginning (restarting it when it plays).
  void Play();
  // Stops the main clip and every one-shot.
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Plays a clip once on top of whatever plays, at the source's volume times volumeScale.
  void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  int OneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceId voice;
    float length;
    float elapsed;
    float scale;
  };

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  int priority_ = 128;
  float time_ = 0.0f;
  bool playing_ = false;
  VoiceId voice_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace kavo
