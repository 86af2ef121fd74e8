#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace kavo {

class GameObject;

// Objects of the loaded scenes named by their path from a top-level object: "Canvas/Tabs/Shop".
// "Row[2]" picks the third child named "Row" (counting from 0); without an index the first one
// counts. Inactive objects resolve too, so that a script can tell "hidden" from "missing".
class ObjectPath {
 public:
  // The object, or null with the reason in `why`.
  static GameObject* Resolve(std::string_view path, std::string& why);
  // The path that resolves to this object.
  static std::string PathOf(const GameObject& object);

  // Shown to the player: active in the hierarchy, and for an interface element on an enabled
  // canvas with a screen rectangle that reaches into the screen. False with the reason.
  static bool IsShown(const GameObject& object, std::string& why);
  // False with the reason for a button, slider or input field that is not interactable.
  static bool IsInteractable(const GameObject& object, std::string& why);
  // Where a tap on the object lands, in screen pixels: the centre of its screen rectangle for an
  // interface element, the projected centre of its collider for a scene object (through the
  // camera presses go through). Nothing, with the reason, when there is no such point or
  // something else would take the press there.
  static std::optional<glm::vec2> TapPoint(GameObject& object, std::string& why);
  // The text the object shows: its label, styled label or input field, else the first label
  // among its active children.
  static std::optional<std::string> ShownText(const GameObject& object);
};

}  // namespace kavo
