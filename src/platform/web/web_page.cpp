#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/automation/object_path.h"
#include "platform/input/input.h"
#include "platform/ui/text_input.h"

namespace {
// A copy the page frees.
char* Give(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out)
    std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
}  // namespace

// Called by the page's text field with what the player typed or pasted.
extern "C" {
EMSCRIPTEN_KEEPALIVE void kavo_web_type(const char* utf8) {
  if (utf8)
    kavo::TextInput::Type(utf8);
}
// Test hooks of the page, as a play script sees the scene: where a press on the object at PATH
// lands ("X Y" in the canvas's pixels from its top-left corner, or "!" and the reason), and the
// text it shows ("!" and the reason when it shows none).
EMSCRIPTEN_KEEPALIVE char* kavo_web_locate(const char* path) {
  std::string why;
  kavo::GameObject* object = kavo::ObjectPath::Resolve(path ? path : "", why);
  if (!object)
    return Give("!" + why);
  const std::optional<glm::vec2> point = kavo::ObjectPath::TapPoint(*object, why);
  if (!point)
    return Give("!" + why);
  const float height = static_cast<float>(kavo::Input::ScreenHeight());
  return Give(std::to_string(point->x) + " " + std::to_string(height - point->y));
}
EMSCRIPTEN_KEEPALIVE char* kavo_web_shown_text(const char* path) {
  std::string why;
  kavo::GameObject* object = kavo::ObjectPath::Resolve(path ? path : "", why);
  if (!object)
    return Give("!" + why);
  const std::optional<std::string> text = kavo::ObjectPath::ShownText(*object);
  return Give(text ? *text : "!it shows no text");
}

// 0 backspace, 1 submit, 2 forward delete, 3 left, 4 right, 5 home, 6 end, 7 select all.
EMSCRIPTEN_KEEPALIVE void kavo_web_key(int key, int shift) {
  using Kind = kavo::TextInput::Kind;
  switch (key) {
    case 0:
      kavo::TextInput::Backspace();
      break;
    case 1:
      kavo::TextInput::Submit();
      break;
    case 2:
      kavo::TextInput::Key(Kind::Delete);
      break;
    case 3:
      kavo::TextInput::Key(Kind::Left, shift != 0);
      break;
    case 4:
      kavo::TextInput::Key(Kind::Right, shift != 0);
      break;
    case 5:
      kavo::TextInput::Key(Kind::Home, shift != 0);
      break;
    case 6:
      kavo::TextInput::Key(Kind::End, shift != 0);
      break;
    case 7:
      kavo::TextInput::Key(Kind::SelectAll);
      break;
    default:
      break;
  }
}
}

namespace kavo {
namespace {

EM_JS(void, kavo_web_text_field, (int on), {
  if (Module.kavoTextField)
    Module.kavoTextField(on ? true : false);
});

}  // namespace

void WebPage::Install() {
  TextInput::SetKeyboardHooks([] { kavo_web_text_field(1); }, [] { kavo_web_text_field(0); });
}

}  // namespace kavo
