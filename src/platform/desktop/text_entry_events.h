#pragma once

union SDL_Event;

namespace kavo {

// The window's side of typing into the interface's focused input field: runs the platform's
// text entry while a field wants it, and turns the window's events into the field's entries:
// typed text, and while text entry runs, backspace, enter, the caret keys (with shift to
// select), delete, and select-all and paste with ctrl (or the command key).
class TextEntryEvents {
 public:
  // Starts or stops the platform's text entry as the focused field wants it.
  void Follow();
  // True when the event was the field's: it then goes no further.
  bool OnEvent(const SDL_Event& e);
  // Stops the platform's text entry.
  void Stop();

 private:
  bool on_ = false;
};

}  // namespace kavo
