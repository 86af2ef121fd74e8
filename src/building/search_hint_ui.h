#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class Camera;
class Canvas;
class RectTransform;

// The marker that points at a piece on the floor which may go into the model next (the
// required one or an interchangeable one). It follows the piece and hides when any piece is
// placed.
class SearchHintUI : public ComponentT<SearchHintUI> {
 public:
  // The marker element and the camera that shows the floor (both required).
  Handle<RectTransform> hintUI;
  Handle<Camera> mainCamera;
  // World units added to the piece's position, then screen pixels added to its screen point.
  glm::vec3 worldOffset{0.0f, 1.5f, 0.0f};
  glm::vec3 screenOffset{0.0f, 30.0f, 0.0f};
  // The piece followed; empty while hidden.
  Handle<GameObject> target;
  Handle<Canvas> canvas;
  Handle<RectTransform> parentRT;

  // The live hint of the running game (the session's `build.searchHint`), or null.
  static SearchHintUI* Instance();

  void OnCreate() override;
  void OnLateFrame() override { UpdateHintPosition(); }

  // Shows the marker over `targetObject`, or over the first interchangeable piece on the floor.
  void Show(GameObject* targetObject);
  void Hide();
  void UpdateHintPosition();
  void SetUIPositionFromScreen(const glm::vec3& screenPos, const glm::vec3& screenOffsetPx);

 private:
  void FindCanvasAndParent();
};

}  // namespace kavo
