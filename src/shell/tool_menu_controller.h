#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// Opens and closes a tool panel with one button: while the panel is open its button is hidden,
// and a dimming backdrop under the panel takes every press outside it (one closes the panel).
class ToolMenuController : public ComponentT<ToolMenuController> {
 public:
  Handle<GameObject> EnableButton;
  Handle<GameObject> ToolPanel;
  Handle<GameObject> Backdrop;

  void OnFirstFrame() override {
    if (ToolPanel)
      ToolPanel->SetActive(false);
    if (Backdrop)
      Backdrop->SetActive(false);
    if (EnableButton)
      EnableButton->SetActive(true);
  }
  void ChangeVisibility() {
    const bool open = ToolPanel && !ToolPanel->ActiveInHierarchy();
    // Opened, the backdrop and the panel lie over everything the canvas holds (the tab bar is
    // made after the header).
    if (open && Backdrop)
      Backdrop->SetAsLastSibling();
    if (open)
      ToolPanel->SetAsLastSibling();
    if (ToolPanel)
      ToolPanel->SetActive(open);
    if (Backdrop)
      Backdrop->SetActive(open);
    if (EnableButton)
      EnableButton->SetActive(!EnableButton->ActiveInHierarchy());
  }
};

}  // namespace kavo
