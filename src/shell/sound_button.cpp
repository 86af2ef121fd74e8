/*
 * Sets the image's alpha from the volume option: 1 above zero, otherwise one half.
 */
#include "shell/sound_button.h"
#include "profile/game_session.h"

#include "shell/options.h"

namespace kavo {

void SoundButton::CheckSound() {
  Image* image = img.Get();
  if (!image)
    return;
  image->color.a = GameSession::Current().options.SoundVolume > 0.0f ? 1.0f : 0.5f;
}

}  // namespace kavo
