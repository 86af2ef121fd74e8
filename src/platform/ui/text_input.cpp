#include "platform/ui/text_input.h"

#include <utility>

namespace kavo {

namespace {
std::vector<TextInput::Entry> queue;
bool wanted = false;
constexpr std::size_t kMaxQueued = 1024;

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
std::vector<TextInput::Entry> TextInput::Take() {
  return std::exchange(queue, {});
}
bool TextInput::Wanted() {
  return wanted;
}
void TextInput::SetWanted(bool w) {
  wanted = w;
}
void TextInput::Reset() {
  queue.clear();
  wanted = false;
}

}  // namespace kavo
