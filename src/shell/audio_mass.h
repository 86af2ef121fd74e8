#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"

namespace kavo {

// The game's clips by number: music tracks and short sounds.
class AudioMass : public ComponentT<AudioMass> {
 public:
  using ClipList = std::vector<std::shared_ptr<const AudioClip>>;

  ClipList Audiomass;  // music, by music index
  ClipList Soundmass;  // sounds, by sound index
  ClipList Voicemass;
};

}  // namespace kavo
