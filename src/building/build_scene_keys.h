#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class BrickConstructorManager;
class Button;
class ConfirmDialog;

// The build scene's keys on the desktop. Esc answers an open question with no, else closes the
// completion overlay, else goes back to the menu. F, A, R and T press Find, Auto-build (or the ad
// offer in its place), Restart (which asks first) and Theme, as a click would: not while a question
// is open, nor while the button is hidden. F11 switches the full screen.
class BuildSceneKeys : public ComponentT<BuildSceneKeys> {
 public:
  Handle<BrickConstructorManager> controller;
  Handle<ConfirmDialog> question;
  Handle<GameObject> overlay;
  Handle<Button> findButton;
  Handle<Button> autoBuildButton;
  // Shown instead of Auto-build while the player holds no auto-build pieces: offers the ad.
  Handle<Button> pieceRewardButton;
  Handle<Button> restartButton;
  Handle<Button> themeButton;
  Handle<Button> menuButton;

  void OnFrame() override;
  // Esc: what it does depends on what is open.
  void Back();
};

}  // namespace kavo
