#pragma once

#include <string>

#include "platform/game_object.h"
#include "shell/confirm_dialog.h"

namespace kavo {

// Builds a yes-or-no question over a whole screen canvas: a dimmed backdrop that catches every
// press, a card with the question (a key of assets/texts/confirm.json) and the buttons Yes and
// No. Its colours read the same in the light and the dark theme. It starts hidden.
class ConfirmDialogBuilder {
 public:
  static Handle<ConfirmDialog> Build(GameObject* canvasObject, const std::string& name,
                                     const std::string& questionKey);
};

}  // namespace kavo
