#pragma once

#include <functional>

#include "platform/component.h"
#include "platform/ui/listener_list.h"

namespace kavo {

class VisualHash;

// A pressable element. The UI system clicks it when the pointer goes down and up again over it
// while it is the top-most element there and it is interactable.
class Button : public ComponentT<Button> {
 public:
  using ListenerId = ListenerList<>::Id;

  bool interactable = true;

  ListenerId AddListener(std::function<void()> listener) {
    return onClick_.Add(std::move(listener));
  }
  bool RemoveListener(ListenerId id) { return onClick_.Remove(id); }
  void RemoveAllListeners() { onClick_.RemoveAll(); }
  std::size_t ListenerCount() const { return onClick_.Count(); }

  // Interactable, enabled and on an active object.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  // Runs the click listeners now, as a press does; refused (false) while not interactable.
  bool Click();
  // Runs the click listeners whatever the state (for code that wires buttons together).
  void InvokeListeners() const { onClick_.Invoke(this, "Button click"); }

  void HashVisual(VisualHash& hash) const override;

 private:
  ListenerList<> onClick_;
};

}  // namespace kavo
