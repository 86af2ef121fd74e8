#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kavo {

// Text typed on the platform's keyboard (on-screen or physical), queued by the backend and
// taken each frame by the focused input field. Backends start the platform's text entry while
// Wanted() is true.
class TextInput {
 public:
  enum class Kind { Text, Backspace, Submit, Delete, Left, Right, Home, End, SelectAll };
  struct Entry {
    Kind kind;
    std::string text;    // UTF-8, for Kind::Text
    bool shift = false;  // caret moves that extend the selection
  };

  static void Type(const std::string& utf8);
  static void Backspace();
  static void Submit();
  // Caret keys and the forward delete; with shift a move extends the selection.
  static void Key(Kind kind, bool shift = false);
  // Text from the clipboard, typed at the caret as one piece.
  static void Paste(const std::string& utf8) { Type(utf8); }
  // Called when text entry starts and stops (a phone build shows and hides its on-screen
  // keyboard there); either may be empty.
  static void SetKeyboardHooks(std::function<void()> start, std::function<void()> stop);
  // Everything queued since the last call, oldest first.
  static std::vector<Entry> Take();
  static bool Wanted();
  static void SetWanted(bool wanted);
  static void Reset();
};

}  // namespace kavo
