#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/game_object.h"

namespace kavo {

// A yes-or-no question over the screen ("Start this set again? Your progress will be lost.").
// It lives on the question's panel: Ask shows the panel and keeps what Yes is to do; Yes does
// it and closes, No only closes. Nothing runs until the player answers.
class ConfirmDialog : public ComponentT<ConfirmDialog> {
 public:
  // Shows the question; a question already open is replaced (its action is dropped).
  void Ask(std::function<void()> onYes);
  // The player's answer: the kept action runs only on yes. Without an open question it does
  // nothing.
  void Answer(bool yes);
  void Yes() { Answer(true); }
  void No() { Answer(false); }
  bool IsOpen() const;
  // The first question open in the loaded scenes, or null.
  static ConfirmDialog* FirstOpen();

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::function<void()> onYes_;
};

}  // namespace kavo
