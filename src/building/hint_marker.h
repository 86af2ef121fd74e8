#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

class Outline;
class RectTransform;

// What makes the Find hint plain: the arrow over the piece bounces, and the piece it points at
// is outlined until it is tapped or moved. It sits on the hint's marker and reads the piece
// the search hint follows.
class HintMarker : public ComponentT<HintMarker> {
 public:
  // The arrow inside the marker, moved up and down.
  Handle<RectTransform> arrow;
  float bounceHeight = 28.0f;  // canvas units
  float bouncesPerSecond = 1.6f;
  // How far the piece may move (world units) before it counts as moved.
  float movedDistance = 0.25f;
  glm::vec4 outlineColor{1.0f, 0.85f, 0.1f, 1.0f};

  void OnFrame() override;
  // Hidden, the hint forgets every piece: a new Find outlines again.
  void OnDisable() override {
    DropOutline();
    dismissed_ = {};
  }
  void OnDestroy() override { DropOutline(); }

  // The piece outlined now, or null.
  GameObject* Outlined() const { return outlined_.Get(); }

 private:
  void Bounce();
  void FollowTarget();
  void DropOutline();

  Handle<GameObject> outlined_;
  Handle<Outline> outline_;
  // The piece whose outline ended because it moved: not outlined again until Find is pressed
  // for another piece or the hint hides.
  Handle<GameObject> dismissed_;
  glm::vec3 outlinedAt_{0.0f};
  float time_ = 0.0f;
};

}  // namespace kavo
