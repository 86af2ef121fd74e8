/*
 * Lets a click through only while IsInteractable() holds, and adds the interactable flag to the
 * visual hash.
 */
#include "platform/ui/button.h"

#include "platform/visual_hash.h"

namespace kavo {

bool Button::Click() {
  if (!IsInteractable())
    return false;
  InvokeListeners();
  return true;
}

void Button::HashVisual(VisualHash& hash) const {
  hash.Add(interactable);
}

}  // namespace kavo
