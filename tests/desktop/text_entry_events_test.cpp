// Typing into the focused input field from the window's events: which keys the field takes
// while text entry runs, and that the keys it takes never reach the game's own key presses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/desktop/desktop_backend.h"
#include "platform/input/input.h"
#include "platform/ui/text_input.h"

namespace kavo {
namespace {

void PushKey(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushText(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

std::vector<TextInput::Kind> Kinds(const std::vector<TextInput::Entry>& entries) {
  std::vector<TextInput::Kind> out;
  for (const TextInput::Entry& e : entries)
    out.push_back(e.kind);
  return out;
}

TEST(DesktopTextEntry, AFocusedFieldTakesItsEditingKeysAndTheGameGetsTheRest) {
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Input::Reset();
  TextInput::Reset();
  {
    DesktopBackend backend(DesktopOptions{});
    using K = TextInput::Kind;

    // No field has the focus: enter and the arrows are the game's keys.
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT);
    backend.PollInput();
    EXPECT_TRUE(Input::KeyPressed(Key::Enter));
    EXPECT_TRUE(Input::KeyPressed(Key::Left));
    EXPECT_TRUE(TextInput::Take().empty());

    TextInput::SetWanted(true);
    PushText("K2");
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
    PushKey(SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LSHIFT);
    PushKey(SDLK_HOME, SDL_SCANCODE_HOME);
    PushKey(SDLK_DELETE, SDL_SCANCODE_DELETE);
    PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL);
    PushKey(SDLK_a, SDL_SCANCODE_A);  // a letter without ctrl comes as typed text, not a key
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN);
    backend.PollInput();
    const std::vector<TextInput::Entry> entries = TextInput::Take();
    EXPECT_EQ(Kinds(entries), (std::vector<K>{K::Text, K::Backspace, K::Left, K::Home, K::Delete,
                                              K::SelectAll, K::Submit}));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].text, "K2");
    EXPECT_TRUE(entries[2].shift) << "shift extends the selection";
    EXPECT_FALSE(Input::KeyPressed(Key::Enter)) << "the field's enter is not the game's";
    EXPECT_FALSE(Input::KeyPressed(Key::Left));
    EXPECT_TRUE(Input::KeyPressed(Key::A)) << "what the field does not take goes on to the game";
  }
  TextInput::Reset();
  Input::Reset();
  SDL_Quit();
}

}  // namespace
}  // namespace kavo
