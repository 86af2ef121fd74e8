#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"

namespace kavo {

// On the floor of the build scene: a tap that misses every piece takes the nearest piece the
// model needs now, when one lies within a finger's reach of the tap (about 7 mm on the
// screen), so that small pieces need no pinpoint aim. A tap with nothing that near does nothing.
class FloorTapAssist : public ComponentT<FloorTapAssist> {
 public:
  // A fingertip's reach in millimetres.
  float reachMillimetres = 7.0f;
  // Inches of screen between press and release below which a release is a tap (as for pieces).
  float tapThreshold = 0.1f;

  void OnPointerPressed() override;
  // A second finger on the screen makes the touch a pinch, not a tap.
  void OnFrame() override;
  void OnPointerReleased() override;
  float ReachPixels() const;

 private:
  bool pressed_ = false;
  glm::vec2 pressPos_{0.0f};
};

}  // namespace kavo
