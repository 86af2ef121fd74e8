/*
 * Turns keys into clicks on the scene's own buttons, so a key is refused whenever its button is.
 * Escape closes one layer per press: an open question, then the results overlay, and otherwise it
 * clicks the menu button. While a question is open, only F11 and Escape act.
 */
#include "building/build_scene_keys.h"

#include "building/brick_constructor_manager.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/window.h"
#include "shell/confirm_dialog.h"

namespace kavo {
namespace {

bool Press(const Handle<Button>& button) {
  Button* b = button.Get();
  return b && b->Click();  // refused while hidden or not interactable
}

}  // namespace

void BuildSceneKeys::Back() {
  if (ConfirmDialog* open = question.Get(); open && open->IsOpen()) {
    open->No();
    return;
  }
  if (GameObject* results = overlay.Get(); results && results->ActiveSelf()) {
    if (BrickConstructorManager* c = controller.Get())
      c->HideOverlay();
    return;
  }
  Press(menuButton);
}

void BuildSceneKeys::OnFrame() {
  if (Input::KeyPressed(Key::F11))
    Window::ToggleFullscreen();
  if (Input::KeyPressed(Key::Escape)) {
    Back();
    return;
  }
  if (ConfirmDialog* open = question.Get(); open && open->IsOpen())
    return;
  if (Input::KeyPressed(Key::F))
    Press(findButton);
  // The reward button gets the key only when the auto-build click is refused, so one press never
  // triggers both.
  if (Input::KeyPressed(Key::A) && !Press(autoBuildButton))
    Press(pieceRewardButton);
  if (Input::KeyPressed(Key::R))
    Press(restartButton);
  if (Input::KeyPressed(Key::T))
    Press(themeButton);
}

}  // namespace kavo
