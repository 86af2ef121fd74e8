#include "platform/ui/input_field.h"

#include "platform/visual_hash.h"

#include "platform/ui/text_input.h"

namespace kavo {

namespace {
bool IsContinuation(unsigned char c) {
  return (c & 0xC0u) == 0x80u;
}
// Keeps the first `limit` code points.
std::string Truncate(const std::string& s, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
      if (count == limit)
        return s.substr(0, i);
      ++count;
    }
  }
  return s;
}
}  // namespace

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
  if (text == text_)
    return;
  text_ = std::move(text);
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
  focused_ = true;
  TextInput::SetWanted(true);
  return true;
}

void InputField::DeactivateInputField() {
  if (!focused_)
    return;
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
  for (char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
      clean += c;
  if (!clean.empty())
    Apply(text_ + clean, true);
}

void InputField::Backspace() {
  if (!focused_ || !IsInteractable() || text_.empty())
    return;
  std::size_t end = text_.size();
  std::size_t start = end - 1;
  while (start > 0 && IsContinuation(static_cast<unsigned char>(text_[start])))
    --start;
  Apply(text_.substr(0, start), true);
}

void InputField::HashVisual(VisualHash& hash) const {
  hash.Add(interactable);
  hash.Add(std::string_view(text_));
  hash.Add(focused_);
  // The caret of a focused field blinks.
  if (focused_)
    hash.KeepRunning();
}

}  // namespace kavo
