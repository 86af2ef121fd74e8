#pragma once

#include <cstdint>

#include "platform/component.h"
#include "shell/audio_system.h"

namespace kavo {

// A front for controls and events wired in a scene: play music or a sound by one number.
class LocalAudioController : public ComponentT<LocalAudioController> {
 public:
  float StartWith = 0.0f;  // seconds into the track
  float speed = 1.0f;

  void CallMusic(std::int32_t index) { AudioSystem::_CallMusic(index, 0.0f, StartWith, speed); }
  void CallSound(std::int32_t index) { AudioSystem::_CallSound(index); }
};

}  // namespace kavo
