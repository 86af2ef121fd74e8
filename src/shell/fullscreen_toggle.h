#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class LangText;

// The options tab's switch between the full screen and the window. Its caption says which one
// the game shows, and follows the window when it changes by itself too (a browser's own Esc or
// a phone's back gesture, a refused request). Sits on the button.
class FullscreenToggle : public ComponentT<FullscreenToggle> {
 public:
  Handle<LangText> caption;
  std::vector<std::string> onTexts;
  std::vector<std::string> offTexts;

  // Fills the screen or goes back to the window.
  void Toggle();

  void OnEnable() override { Show(); }
  void OnLateFrame() override { Show(); }

 private:
  void Show();
  int shown_ = -1;  // the state the caption says: -1 not yet written
};

}  // namespace kavo
