/*
 * Looks the mixer up in the current world on every call.
 */
#include "platform/audio/audio_mixer.h"

#include "platform/world.h"

namespace kavo {

AudioMixer* AudioMixer::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<AudioMixer>().get() : nullptr;
}

}  // namespace kavo
