#include "platform/ui/button.h"

namespace kavo {

bool Button::Click() {
  if (!IsInteractable())
    return false;
  InvokeListeners();
  return true;
}

}  // namespace kavo
