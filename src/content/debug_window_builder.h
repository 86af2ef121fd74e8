#pragma once

#include <string>

#include "platform/game_object.h"
#include "platform/object.h"
#include "shell/debug_window.h"

namespace kavo {

// The developer's debug panel of a scene (assets/scenes/debug.json). It is placed only when the
// game was started for debugging (`--debug` or KAVO_DEBUG=1): a player's game never has it.
// Whether it is placed is the running game's (the session's `shell.debugPanelEnabled`).
class DebugWindowBuilder {
 public:
  static constexpr const char* kFile = "scenes/debug.json";

  // For the running game; throws when no engine runs.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  // The panel with its configured reward, bundle and set; nothing when not enabled. Collapsed,
  // it sits at the left edge under the element named `placeUnder` (see DebugWindow).
  static Handle<DebugWindow> Build(const std::string& placeUnder = "");
};

}  // namespace kavo
