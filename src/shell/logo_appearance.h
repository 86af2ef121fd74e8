#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/game_session.h"

namespace kavo {

// The start-up overlay: a sound, the logo and its line fading in on black, two seconds of hold,
// the fade out, then the black lifts off the scene. Once per run; a later load of its scene
// removes it at once.
class LogoAppearance : public ComponentT<LogoAppearance> {
 public:
  std::int32_t sound_id = 0;
  Handle<GameObject> Attention;
  Handle<Image> BacgkgroundImage;
  Handle<Image> Logo1;
  Handle<Text> Text1;

  void OnFirstFrame() override;
  // Whether the logo has been shown in this game is the session's `shell.HasBeenShown`.
  static void AttentionEnd() { GameSession::Current().shell.AttentionNext = true; }

 private:
  Routine ShowLogo();
  void SetForeground(float alpha);
};

}  // namespace kavo
