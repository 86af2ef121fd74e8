#pragma once

#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/ui/listener_list.h"

namespace kavo {

class VisualHash;

// A one-line text box. A click focuses it (while interactable); the focused field takes the
// platform's typed text each frame; a submit or a press elsewhere ends the edit.
class InputField : public ComponentT<InputField> {
 public:
  using ListenerId = ListenerList<const std::string&>::Id;

  bool interactable = true;
  // Most characters (code points) the text may hold; 0 = no limit.
  int characterLimit = 0;

  const std::string& Text() const { return text_; }
  // Value-changed listeners run when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);

  bool IsFocused() const { return focused_; }
  // Refused (false) while not interactable.
  bool ActivateInputField();
  // Ends the edit; end-edit listeners run when the field was focused.
  void DeactivateInputField();

  // Applies typed text: appended, a backspace removes the last character, a submit ends the
  // edit. Ignored while not focused.
  void Type(const std::string& utf8);
  void Backspace();

  ListenerId AddValueChangedListener(std::function<void(const std::string&)> listener) {
    return onValueChanged_.Add(std::move(listener));
  }
  ListenerId AddEndEditListener(std::function<void(const std::string&)> listener) {
    return onEndEdit_.Add(std::move(listener));
  }
  void RemoveAllListeners() {
    onValueChanged_.RemoveAll();
    onEndEdit_.RemoveAll();
  }

  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
  void OnDisable() override;

  // Number of UTF-8 code points in a string; broken sequences count byte by byte.
  static std::size_t CodePoints(const std::string& s);

  void HashVisual(VisualHash& hash) const override;

 private:
  void Apply(std::string text, bool notify);

  std::string text_;
  bool focused_ = false;
  ListenerList<const std::string&> onValueChanged_;
  ListenerList<const std::string&> onEndEdit_;
};

}  // namespace kavo
