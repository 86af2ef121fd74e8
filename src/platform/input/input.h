#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/key.h"
#include "platform/rect.h"

namespace kavo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};       // screen pixels, origin at the lower-left corner
  glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

// The pointer and touches of the current frame. Screen coordinates are pixels with the origin at
// the lower-left corner of the screen, y up. Backends (and test scripts) write the state before
// each frame; game code reads it.
class Input {
 public:
  static glm::vec2 PointerPosition();
  // Primary button (or first touch): went down this frame / is down / went up this frame.
  static bool PointerPressed();
  static bool PointerHeld();
  static bool PointerReleased();

  // Mouse-wheel steps of this frame (x to the right, y up, away from the player), after the
  // desktop's overlays took theirs; the UI system scrolls the scroll view under the pointer.
  static glm::vec2 ScrollDelta();

  // Whether the key went down this frame (a key held down does not repeat). Keys a text field
  // or an overlay of the desktop took never reach the game.
  static bool KeyPressed(Key key);

  static int TouchCount();
  // The touch at `index`, or nothing when the index is out of range.
  static std::optional<Touch> GetTouch(int index);
  static const std::vector<Touch>& Touches();

  static int ScreenWidth();
  static int ScreenHeight();
  // Dots per inch of the screen; 0 when the platform cannot tell.
  static float Dpi();
  static Rect SafeArea();

  // True when the pointer is over an interface element (answered by the UI layer).
  static bool IsPointerOverUi();
  static void SetPointerOverUiQuery(std::function<bool()> query);

  // --- written by backends ---
  struct State {
    glm::vec2 pointer{0.0f};
    bool pressed = false;
    bool held = false;
    bool released = false;
    glm::vec2 scroll{0.0f};
    std::vector<Touch> touches;
    // Keys that went down this frame.
    std::vector<Key> keysPressed;
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 0.0f;
    std::optional<Rect> safeArea;  // the whole screen when unset
  };
  static State& Mutable();
  // Sets the pointer for the coming frame; press and release follow from the previous state.
  static void ScriptPointer(const glm::vec2& position, bool held);
  // Wheel steps for the coming frame.
  static void ScriptScroll(const glm::vec2& steps);
  // A key going down in the coming frame.
  static void ScriptKey(Key key);
  static void SetScreen(int width, int height, float dpi);
  // Sets one finger for the coming frame: down begins the touch or moves it (Moved when its
  // position changed, else Stationary), up ends it. The movement since the last frame follows.
  static void ScriptTouch(int fingerId, const glm::vec2& position, bool down);
  // Before a frame's input is read: ended and cancelled touches go, the others stand still
  // until they are moved again.
  static void AdvanceTouches();
  // Back to a 1080x1920 screen of unknown density, nothing pressed.
  static void Reset();
};

}  // namespace kavo
