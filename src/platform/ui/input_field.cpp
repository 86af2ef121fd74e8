/*
 * Edits one line of UTF-8 text through a caret and a selection anchor, both held as code point
 * positions and turned into byte offsets only when the string is cut. Typing and deleting go
 * through ReplaceSelection, which hands the new text to Apply, the one place that stores text,
 * enforces the limit and notifies listeners. Activating and deactivating the field also switch the
 * platform's text input on and off.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/text_input.h"

namespace kavo {

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points.
bool IsContinuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}
// Keeps the first `limit` code points.
std::string Truncate(const std::string& s, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      // The cut falls on the first byte of the code point after the limit, so a multi-byte
      // character is never split.
      if (count == limit)
        return s.substr(0, i);
      ++count;
    }
  }
  return s;
}
// Byte offset of a code point position (the end for positions past it).
std::size_t ByteAt(const std::string& s, int position) {
  // In "aéb" position 2 gives byte 3, because é takes two bytes.
  int count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (count == position)
        return i;
      ++count;
    }
  }
  return s.size();
}

InputField::Measure& MeasureFn() {
  static InputField::Measure fn;
  return fn;
}
}  // namespace

void InputField::SetMeasure(Measure measure) {
  MeasureFn() = std::move(measure);
}

float InputField::MeasureText(std::string_view text, float size) {
  if (MeasureFn())
    return MeasureFn()(text, size);
  return static_cast<float>(CodePoints(std::string(text))) * size * 0.5f;
}

float InputField::FontSizeFor(float boxHeight) const {
  if (std::isfinite(fontSize) && fontSize > 0.0f)
    return fontSize;
  return std::max(boxHeight * 0.5f, 1.0f);
}

int InputField::CaretFromOffset(float x, float size) const {
  const int n = static_cast<int>(CodePoints(text_));
  if (!std::isfinite(x) || x <= 0.0f)
    return 0;
  float before = 0.0f;
  for (int i = 1; i <= n; ++i) {
    // The whole prefix is measured instead of adding up single characters, so the result follows
    // the measure's own spacing. The caret goes before a character when x lies in its left half:
    // with prefix widths 10 and 20, x = 14 gives 1 and x = 16 gives 2.
    float width = MeasureText(std::string_view(text_).substr(0, ByteAt(text_, i)), size);
    if (x < (before + width) * 0.5f)
      return i - 1;
    before = width;
  }
  return n;
}

std::string InputField::SelectedText() const {
  std::size_t a = ByteAt(text_, std::min(caret_, anchor_));
  std::size_t b = ByteAt(text_, std::max(caret_, anchor_));
  return text_.substr(a, b - a);
}

void InputField::SetCaretPosition(int position, bool extend) {
  const int n = static_cast<int>(CodePoints(text_));
  caret_ = std::clamp(position, 0, n);
  if (!extend)
    anchor_ = caret_;
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(CodePoints(text_));
}

void InputField::MoveCaret(int delta, bool extend) {
  if (HasSelection() && !extend) {
    // A plain move out of a selection lands on its edge.
    SetCaretPosition(delta < 0 ? std::min(caret_, anchor_) : std::max(caret_, anchor_));
    return;
  }
  SetCaretPosition(caret_ + delta, extend);
}

void InputField::ReplaceSelection(const std::string& with) {
  const int lo = std::min(caret_, anchor_), hi = std::max(caret_, anchor_);
  std::size_t a = ByteAt(text_, lo), b = ByteAt(text_, hi);
  std::string insert = with;
  // With a limit of 5 and two of four characters selected, 2 stay and 3 may be inserted. Trimming
  // the insert here keeps Apply from cutting the text behind the caret instead.
  if (characterLimit > 0) {
    // What fits under the limit once the selection is gone.
    const int keep = static_cast<int>(CodePoints(text_)) - (hi - lo);
    const int room = std::max(0, characterLimit - keep);
    insert = Truncate(insert, static_cast<std::size_t>(room));
  }
  std::string next = text_.substr(0, a) + insert + text_.substr(b);
  // Computed from the trimmed insert, and set after Apply, which only clamps the old caret.
  // Value-changed listeners therefore run before the caret moves.
  const int caret = lo + static_cast<int>(CodePoints(insert));
  Apply(std::move(next), true);
  SetCaretPosition(caret);
}

void InputField::DeleteForward() {
  if (!focused_ || !IsInteractable())
    return;
  // Selects the next character so that both cases end in the same removal. At the end of the text
  // the caret is clamped, the selection stays empty and nothing happens.
  if (!HasSelection())
    SetCaretPosition(caret_ + 1, true);
  if (HasSelection())
    ReplaceSelection({});
}

std::size_t InputField::CodePoints(const std::string& s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if (!IsContinuation(c))
      ++n;
  return n;
}

void InputField::Apply(std::string text, bool notify) {
  if (characterLimit > 0)
    text = Truncate(text, static_cast<std::size_t>(characterLimit));
  // Unchanged text returns before the notification, so a listener that writes the same text back
  // does not trigger another round.
  if (text == text_)
    return;
  text_ = std::move(text);
  const int n = static_cast<int>(CodePoints(text_));
  // Shorter text must not leave either position past its end.
  caret_ = std::min(caret_, n);
  anchor_ = std::min(anchor_, n);
  if (notify)
    onValueChanged_.Invoke(this, "InputField value changed", text_);
}

void InputField::SetText(const std::string& text) {
  Apply(text, true);
}
void InputField::SetTextWithoutNotify(const std::string& text) {
  Apply(text, false);
}

bool InputField::ActivateInputField() {
  if (!IsInteractable())
    return false;
  // Activating a field that already has the focus keeps its caret and selection.
  if (!focused_)
    SetCaretPosition(static_cast<int>(CodePoints(text_)));  // a new edit starts at the end
  focused_ = true;
  TextInput::SetWanted(true);
  return true;
}

void InputField::DeactivateInputField() {
  if (!focused_)
    return;
  // Cleared before the listeners run, so a listener that deactivates the field again returns at
  // once.
  focused_ = false;
  TextInput::SetWanted(false);
  onEndEdit_.Invoke(this, "InputField end edit", text_);
}

void InputField::OnDisable() {
  DeactivateInputField();
}

void InputField::Type(const std::string& utf8) {
  if (!focused_ || !IsInteractable())
    return;
  // Control characters (line breaks, tabs) do not belong in a one-line field.
  std::string clean;
  // The cast matters where char is signed: bytes of multi-byte characters would be negative and
  // get dropped.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
      clean += c;
  if (!clean.empty())
    ReplaceSelection(clean);
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable())
    return;
  // At position 0 the clamped caret meets the anchor again, so there is nothing to remove.
  if (!HasSelection())
    SetCaretPosition(caret_ - 1, true);
  if (HasSelection())
    ReplaceSelection({});
}

}  // namespace kavo
