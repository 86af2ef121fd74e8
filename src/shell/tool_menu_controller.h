#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// Opens and closes a tool panel with one button: while the panel is open its button is hidden.
class ToolMenuController : public ComponentT<ToolMenuController> {
 public:
  Handle<GameObject> EnableButton;
  Handle<GameObject> ToolPanel;

  void OnFirstFrame() override {
    if (ToolPanel)
      ToolPanel->SetActive(false);
    if (EnableButton)
      EnableButton->SetActive(true);
  }
  void ChangeVisibility() {
    if (ToolPanel)
      ToolPanel->SetActive(!ToolPanel->ActiveInHierarchy());
    if (EnableButton)
      EnableButton->SetActive(!EnableButton->ActiveInHierarchy());
  }
};

}  // namespace kavo
