#pragma once

#include <string>
#include <vector>

namespace kavo {

// Text typed on the platform's keyboard (on-screen or physical), queued by the backend and
// taken each frame by the focused input field. Backends start the platform's text entry while
// Wanted() is true.
class TextInput {
 public:
  enum class Kind { Text, Backspace, Submit };
  struct Entry {
    Kind kind;
    std::string text;  // UTF-8, for Kind::Text
  };

  static void Type(const std::string& utf8);
  static void Backspace();
  static void Submit();
  // Everything queued since the last call, oldest first.
  static std::vector<Entry> Take();
  static bool Wanted();
  static void SetWanted(bool wanted);
  static void Reset();
};

}  // namespace kavo
