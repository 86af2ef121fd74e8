/*
 * Passes typing from SDL's event queue to TextInput. Follow keeps on_ equal to what TextInput
 * wants and calls SDL only when that changes; OnEvent takes keys only while on_ is set, so Follow
 * has to run before a newly focused field gets its editing keys.
 */
#include "platform/desktop/text_entry_events.h"

#include <SDL.h>

#include "platform/ui/text_input.h"

namespace kavo {

void TextEntryEvents::Follow() {
  if (TextInput::Wanted() == on_)
    return;
  on_ = TextInput::Wanted();
  if (on_)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

void TextEntryEvents::Stop() {
  if (on_)
    SDL_StopTextInput();
  on_ = false;
}

bool TextEntryEvents::OnEvent(const SDL_Event& e) {
  // Typed text is passed on whatever on_ says; only the key branch below depends on it.
  if (e.type == SDL_TEXTINPUT) {
    TextInput::Type(e.text.text);
    return true;
  }
  if (e.type != SDL_KEYDOWN || !on_)
    return false;
  const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
  switch (e.key.keysym.sym) {
    case SDLK_BACKSPACE:
      TextInput::Backspace();
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      TextInput::Submit();
      return true;
    case SDLK_LEFT:
      TextInput::Key(TextInput::Kind::Left, shift);
      return true;
    case SDLK_RIGHT:
      TextInput::Key(TextInput::Kind::Right, shift);
      return true;
    case SDLK_HOME:
      TextInput::Key(TextInput::Kind::Home, shift);
      return true;
    case SDLK_END:
      TextInput::Key(TextInput::Kind::End, shift);
      return true;
    case SDLK_DELETE:
      TextInput::Key(TextInput::Kind::Delete);
      return true;
    case SDLK_a:
      // Without ctrl the key is left alone: the letter itself arrives as a text event.
      if (!ctrl)
        return false;
      TextInput::Key(TextInput::Kind::SelectAll);
      return true;
    case SDLK_v:
      if (!ctrl)
        return false;
      // The shortcut is consumed even with an empty clipboard. SDL allocates the text it returns,
      // so it is released with SDL_free.
      if (SDL_HasClipboardText())
        if (char* clip = SDL_GetClipboardText()) {
          TextInput::Paste(clip);
          SDL_free(clip);
        }
      return true;
    default:
      return false;
  }
}

}  // namespace kavo
