#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine_system.h"
#include "platform/object.h"
#include "platform/ui/ui_hit_index.h"

namespace kavo {

class Button;
class Canvas;
class GameObject;
class InputField;
class RectTransform;
class ScrollView;
class Slider;
class World;

// Runs the interface in the frame loop: lays out the canvases, sends pointer presses to the
// element on top (buttons click on a press and release over them, sliders follow the pointer,
// scroll views follow a drag and the mouse wheel over them, input fields take focus) and hands
// typed text to the focused input field. Answers Input::IsPointerOverUi().
//
// What catches the pointer: objects with a RectTransform under an active canvas that carry an
// enabled graphic with raycastTarget, or a button, slider, input field or scroll view. The one
// drawn last (overlay canvases after the others, then by sorting order, then depth first in
// sibling order) is on top and blocks everything below; elements inside a scroll view are hit
// only within its viewport. A press goes to the nearest button, slider or input field at or
// above the element hit; a non-interactable one swallows it.
class UiSystem : public EngineSystem {
 public:
  // Pixels the pointer must travel before a press on a scroll view becomes a drag (and the
  // button under it no longer clicks).
  static constexpr float kDragThreshold = 10.0f;
  // A pressed button sinks to this share of its size while the finger is on it, and springs
  // back when it lifts or drags away.
  static constexpr float kPushedScale = 0.94f;

  // Adds a UI system to the world (or returns the one it has) and connects the pointer query.
  static std::shared_ptr<UiSystem> Install(World& world);

  void OnPointerEvents() override;

  // Called when a press and release click an interactable button, before its own listeners
  // (the game plays its button sound here).
  std::function<void()> onButtonClicked;

  void LayoutAll();
  bool IsPointerOverUi() const;
  // Root canvases, in draw order.
  std::vector<Canvas*> Canvases() const;
  // Every element that catches the pointer, in draw order (bottom first).
  std::vector<RectTransform*> Targets() const;
  // The top-most element at a screen point, or null.
  RectTransform* HitTest(glm::vec2 screen) const;

 private:
  struct Receivers {
    Button* button = nullptr;
    Slider* slider = nullptr;
    InputField* field = nullptr;
    ScrollView* scroll = nullptr;
  };
  static Receivers Resolve(RectTransform* hit);
  void Press(glm::vec2 p);
  void Hold(glm::vec2 p);
  void Release(glm::vec2 p);
  void PushDown(Button* button);
  void SpringBack();
  void DeliverText();
  void Wheel(glm::vec2 p, glm::vec2 steps);

  mutable UiHitIndex hits_;
  mutable std::vector<Handle<Canvas>> canvasCache_;
  mutable std::uint64_t canvasVersion_ = 0;

  Handle<Button> pressButton_;
  Handle<Button> pushed_;
  glm::vec3 pushedScale_{1.0f};
  Handle<Slider> dragSlider_;
  Handle<InputField> pressField_;
  Handle<ScrollView> pressScroll_;
  bool pressActive_ = false;
  bool dragging_ = false;
  glm::vec2 pressPos_{0.0f};
  glm::vec2 lastPos_{0.0f};
};

}  // namespace kavo
