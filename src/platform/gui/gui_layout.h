#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gui/gui_element.h"
#include "platform/gui/gui_skin.h"
#include "platform/rect.h"

namespace kavo {

// Size requests for one element.
struct GuiOption {
  enum class Kind { Width, Height };
  Kind kind;
  float value;
};

// The immediate-mode debug GUI, called from components' GUI hooks. Areas hold elements stacked
// from top to bottom; horizontal groups place them left to right, flexible space taking what a
// row leaves; scroll views show their content from a stored position. Each pass is recorded
// (one list per area, the latest pass replacing earlier ones of the same frame) for the backend
// to draw and for tests to read. A press of a button (by the player on the desktop, or by a test
// through PressButton) is reported by the first Button call with that text after it, once, even
// when the GUI pass runs several times in a frame.
class GuiLayout {
 public:
  static GuiOption Width(float w) { return {GuiOption::Kind::Width, w}; }
  static GuiOption Height(float h) { return {GuiOption::Kind::Height, h}; }

  // `screenRect` in GUI coordinates (top-left origin, y down).
  static void BeginArea(const Rect& screenRect, const std::string& title, const GuiStyle& style);
  static void BeginArea(const Rect& screenRect) { BeginArea(screenRect, "", GuiStyle{}); }
  static void EndArea();
  static void BeginHorizontal();
  static void EndHorizontal();
  static bool Button(const std::string& text, const GuiStyle& style,
                     const std::vector<GuiOption>& options = {});
  static bool Button(const std::string& text, const std::vector<GuiOption>& options = {}) {
    return Button(text, GuiSkin::Current().button, options);
  }
  static void Label(const std::string& text, const GuiStyle& style,
                    const std::vector<GuiOption>& options = {});
  static void Label(const std::string& text, const std::vector<GuiOption>& options = {}) {
    Label(text, GuiSkin::Current().label, options);
  }
  static void Space(float pixels);
  static void FlexibleSpace();
  // Returns the scroll position to store (the player's drag on the desktop changes it).
  static glm::vec2 BeginScrollView(glm::vec2 position, const std::vector<GuiOption>& options = {});
  static void EndScrollView();

  // --- for backends and tests ---
  // Asks for a press of the button with this text in the next GUI pass. Presses not taken by
  // the end of the next frame are dropped.
  static void PressButton(const std::string& text);
  // Sets the position the next BeginScrollView with this index in the area returns.
  static void ScrollTo(const std::string& areaTitle, glm::vec2 position);
  // The elements of the areas drawn in the current frame, area by area in drawing order.
  static std::vector<GuiElement> Elements();
  // The recorded elements of one area (first entry is the area itself); empty when not drawn.
  static std::vector<GuiElement> AreaElements(const std::string& title);
  // The first recorded element with this text, or null.
  static const GuiElement* Find(const std::string& text);
  static void Reset();
};

}  // namespace kavo
