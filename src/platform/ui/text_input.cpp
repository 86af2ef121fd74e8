/*
 * Keeps one queue of typed entries for the whole program, filled by the input calls and emptied by
 * Take, with a wanted flag whose changes run the start and stop hooks.
 */
#include "platform/ui/text_input.h"

#include <utility>

namespace kavo {

namespace {
std::vector<TextInput::Entry> queue;
bool wanted = false;
std::function<void()> startHook, stopHook;
constexpr std::size_t kMaxQueued = 1024;

// Once 1024 entries wait, further ones are dropped, so an untaken queue stays bounded.
void Push(TextInput::Entry e) {
  if (queue.size() < kMaxQueued)
    queue.push_back(std::move(e));
}
}  // namespace

void TextInput::Type(const std::string& utf8) {
  if (!utf8.empty())
    Push({Kind::Text, utf8});
}
void TextInput::Backspace() {
  Push({Kind::Backspace, {}});
}
void TextInput::Submit() {
  Push({Kind::Submit, {}});
}
void TextInput::Key(Kind kind, bool shift) {
  if (kind != Kind::Text)
    Push({kind, {}, shift});
}
void TextInput::SetKeyboardHooks(std::function<void()> start, std::function<void()> stop) {
  startHook = std::move(start);
  stopHook = std::move(stop);
}
std::vector<TextInput::Entry> TextInput::Take() {
  return std::exchange(queue, {});
}
bool TextInput::Wanted() {
  return wanted;
}
void TextInput::SetWanted(bool w) {
  if (w == wanted)
    return;
  // Set before the hook runs, so a hook that asks Wanted() sees the new value.
  wanted = w;
  auto& hook = w ? startHook : stopHook;
  if (hook)
    hook();
}
void TextInput::Reset() {
  queue.clear();
  wanted = false;
  startHook = nullptr;
  stopHook = nullptr;
}

}  // namespace kavo
