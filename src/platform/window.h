#pragma once

#include <functional>

namespace kavo {

// The game's window, where there is one (the desktop): full screen or a window of its own
// size. Without a window (headless) asking changes nothing and is refused.
class Window {
 public:
  // Preference keys the desktop remembers the window in, from one run to the next.
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";
  static constexpr const char* kFullscreenKey = "WindowFullscreen";

  static bool IsFullscreen();
  // Whether there is a window that can fill the screen: a control for it shows only then.
  static bool Available();
  // Fills the screen or goes back to the window; false when there is no window or it refused.
  // The choice is remembered in the preference store.
  static bool SetFullscreen(bool fullscreen);
  static bool ToggleFullscreen() { return SetFullscreen(!IsFullscreen()); }
  // How the game tells the player that the screen could not be filled when they asked
  // (nothing by default).
  static void SetRefusalNotice(std::function<void()> notice);

  // --- written by backends ---
  // `change` switches the real window and says whether it did; `fullscreen` is its state now.
  static void Install(std::function<bool(bool)> change, bool fullscreen);
  static void Uninstall();
  // The window went into or out of the full screen by itself (a browser's own key, or a request
  // it refused): notes its state without switching it, and without remembering it.
  static void Follow(bool fullscreen);
  // A request to fill the screen that was taken but refused afterwards (a browser answers
  // later): the window is a window again, remembered so, and the player is told.
  static void Refused();
  // Remembers a window size the player chose (not the full screen's).
  static void RememberSize(int width, int height);
};

}  // namespace kavo
