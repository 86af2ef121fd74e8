/*
 * Keeps the current frame's input in one static state that backends and scripts write and game
 * code reads. The script calls for pointer and touches derive presses, releases and movement from
 * the state left by the previous call. AdvanceTouches therefore has to run before a frame's new
 * touches are set, and pointer presses, releases and scroll are cleared through Mutable.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace kavo {

namespace {
Input::State state;
std::function<bool()> overUiQuery;
}  // namespace

glm::vec2 Input::PointerPosition() {
  return state.pointer;
}
bool Input::PointerPressed() {
  return state.pressed;
}
bool Input::PointerHeld() {
  return state.held;
}
bool Input::PointerReleased() {
  return state.released;
}
glm::vec2 Input::ScrollDelta() {
  return state.scroll;
}

int Input::TouchCount() {
  return static_cast<int>(state.touches.size());
}
std::optional<Touch> Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount())
    return std::nullopt;
  return state.touches[static_cast<std::size_t>(index)];
}
const std::vector<Touch>& Input::Touches() {
  return state.touches;
}

int Input::ScreenWidth() {
  return state.screenWidth;
}
int Input::ScreenHeight() {
  return state.screenHeight;
}
float Input::Dpi() {
  return state.dpi;
}
Rect Input::SafeArea() {
  if (state.safeArea)
    return *state.safeArea;
  return Rect{0, 0, static_cast<float>(state.screenWidth), static_cast<float>(state.screenHeight)};
}

bool Input::IsPointerOverUi() {
  return overUiQuery ? overUiQuery() : false;
}
void Input::SetPointerOverUiQuery(std::function<bool()> query) {
  overUiQuery = std::move(query);
}

Input::State& Input::Mutable() {
  return state;
}

void Input::ScriptPointer(const glm::vec2& position, bool held) {
  // Both edges compare with the old held value, so they must be worked out before it is
  // overwritten.
  state.pressed = held && !state.held;
  state.released = !held && state.held;
  state.held = held;
  state.pointer = position;
}

void Input::ScriptKey(Key key) {
  state.keysPressed.push_back(key);
}

bool Input::KeyPressed(Key key) {
  return std::find(state.keysPressed.begin(), state.keysPressed.end(), key) !=
         state.keysPressed.end();
}

void Input::ScriptScroll(const glm::vec2& steps) {
  if (std::isfinite(steps.x) && std::isfinite(steps.y))
    state.scroll = steps;
}

void Input::ScriptTouch(int fingerId, const glm::vec2& position, bool down) {
  for (auto& t : state.touches) {
    // Finished touches are skipped, so a finger that lifts and lands again within a frame gets a
    // new entry.
    if (t.fingerId != fingerId || t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      continue;
    t.deltaPosition = position - t.position;
    t.position = position;
    if (!down)
      t.phase = TouchPhase::Ended;
    else if (t.phase != TouchPhase::Began)
      t.phase = t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
    return;
  }
  // Lifting a finger that has no open touch does nothing.
  if (down)
    state.touches.push_back(Touch{fingerId, position, glm::vec2(0.0f), TouchPhase::Began});
}

void Input::AdvanceTouches() {
  // Ended touches remain readable for their frame and are removed here, ahead of the next one.
  std::erase_if(state.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : state.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

void Input::SetScreen(int width, int height, float dpi) {
  state.screenWidth = width > 0 ? width : 1;
  state.screenHeight = height > 0 ? height : 1;
  state.dpi = dpi > 0.0f ? dpi : 0.0f;
}

void Input::Reset() {
  state = State{};
  overUiQuery = nullptr;
}

}  // namespace kavo
