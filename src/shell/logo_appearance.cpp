/*
 * Runs the start-up overlay as one routine that changes only colours and at the end destroys its
 * own object. The session's HasBeenShown and AttentionNext flags decide whether it runs and when
 * the fade begins.
 */
#include "shell/logo_appearance.h"
#include "profile/game_session.h"

#include "platform/time.h"
#include "shell/audio_system.h"

namespace kavo {

void LogoAppearance::OnFirstFrame() {
  if (GameSession::Current().shell.HasBeenShown) {
    GameObject::Destroy(&gameObject());
    return;
  }
  if (Image* background = BacgkgroundImage.Get())
    background->color = {0, 0, 0, 1};
  if (Image* logo = Logo1.Get())
    logo->color = {1, 1, 1, 0};
  if (Text* text = Text1.Get())
    text->color = {1, 1, 1, 0};
  StartRoutine(ShowLogo());
  GameSession::Current().shell.HasBeenShown = true;
}

void LogoAppearance::SetForeground(float alpha) {
  if (Image* logo = Logo1.Get())
    logo->color = {1, 1, 1, alpha};
  if (Text* text = Text1.Get())
    text->color = {1, 1, 1, alpha};
}

Routine LogoAppearance::ShowLogo() {
  AudioSystem::_CallSound(sound_id);  // a sound that cannot play leaves the logo as it is
  // Checked every 0.3 s until AttentionEnd sets the flag.
  while (!GameSession::Current().shell.AttentionNext)
    co_await WaitSeconds{0.3f};
  float b = 0.0f;
  while (b < 1.0f) {
    SetForeground(b);
    co_await WaitRealSeconds{0.0005f};
    // The step follows the frame time: at 0.02 s a frame, b grows by 0.1 per pass.
    b += 5.0f * Time::DeltaTime();
  }
  co_await WaitRealSeconds{2.0f};
  b = 1.0f;
  while (b > 0.0f) {
    SetForeground(b);
    co_await WaitRealSeconds{0.0002f};
    b -= 5.0f * Time::DeltaTime();
  }
  // The loop stops before it draws an alpha of zero, so the remaining trace is cleared here.
  SetForeground(0.0f);
  b = 1.0f;
  while (b > 0.0f) {
    if (Image* background = BacgkgroundImage.Get())
      background->color = {0, 0, 0, b};
    co_await WaitRealSeconds{0.0005f};
    b -= 3.0f * Time::DeltaTime();
  }
  GameObject::Destroy(&gameObject());
}

}  // namespace kavo
