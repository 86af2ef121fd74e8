#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ui/listener_list.h"
#include "platform/ui/text_anchor.h"

namespace kavo {

// A one-line text box. A click focuses it (while interactable) and puts the caret where it
// landed, a drag selects; the focused field takes the platform's typed text, caret keys (left,
// right, Home, End, with shift to select) and pasted text each frame, typing over the
// selection; a submit or a press elsewhere ends the edit. Positions count code points.
class InputField : public ComponentT<InputField> {
 public:
  using ListenerId = ListenerList<const std::string&>::Id;

  bool interactable = true;
  // Most characters (code points) the text may hold; 0 = no limit.
  int characterLimit = 0;
  // Shown, dimmed, while the text is empty.
  std::string placeholder;
  // How the text is drawn: a size of 0 follows the box's height.
  float fontSize = 0.0f;
  glm::vec4 textColor{0.12f, 0.12f, 0.14f, 1.0f};
  glm::vec4 placeholderColor{0.12f, 0.12f, 0.14f, 0.45f};
  TextAnchor alignment = TextAnchor::MiddleLeft;

  // The font size the text is drawn at in a box of the given height, and the space kept free
  // on each side (as a share of that size).
  float FontSizeFor(float boxHeight) const;
  static constexpr float kPaddingShare = 0.4f;
  // How far the drawn text is moved left so that the caret stays in view (set by the renderer).
  float TextShift() const { return shift_; }
  void SetTextShift(float shift) const { shift_ = std::isfinite(shift) ? shift : 0.0f; }

  int CaretPosition() const { return caret_; }
  // The selection runs from the anchor to the caret (empty when they meet).
  int SelectionAnchor() const { return anchor_; }
  bool HasSelection() const { return caret_ != anchor_; }
  std::string SelectedText() const;
  // Moves the caret (clamped to the text); with `extend` the selection anchor stays.
  void SetCaretPosition(int position, bool extend = false);
  void SelectAll();
  // Caret keys as the platform sends them.
  void MoveCaret(int delta, bool extend);
  void DeleteForward();

  // Widths of text in the interface font: set by the renderer that draws fields (so a click
  // finds its character); without one, every character counts half the font size.
  using Measure = std::function<float(std::string_view text, float fontSize)>;
  static void SetMeasure(Measure measure);
  static float MeasureText(std::string_view text, float fontSize);
  // The caret position nearest to a distance from the start of the text.
  int CaretFromOffset(float x, float fontSize) const;

  const std::string& Text() const { return text_; }
  // Value-changed listeners run when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);

  bool IsFocused() const { return focused_; }
  // Refused (false) while not interactable.
  bool ActivateInputField();
  // Ends the edit; end-edit listeners run when the field was focused.
  void DeactivateInputField();

  // Applies typed text at the caret (over the selection), a backspace removes the selection or
  // the character before the caret. Ignored while not focused.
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

 private:
  void Apply(std::string text, bool notify);
  void ReplaceSelection(const std::string& with);

  std::string text_;
  int caret_ = 0;
  int anchor_ = 0;
  mutable float shift_ = 0.0f;
  bool focused_ = false;
  ListenerList<const std::string&> onValueChanged_;
  ListenerList<const std::string&> onEndEdit_;
};

}  // namespace kavo
