#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/render/mesh.h"
#include "platform/render/sprite.h"

namespace kavo {

// The pieces of the packs tab's mystery box that are made rather than authored: a box mesh with
// two material slots, its animation (rise, spin, fall open, rest) and the quality badges.
class MysteryBoxFactory {
 public:
  // A box whose sub-mesh 0 is the front (toward -z) and the lid (+y), sub-mesh 1 the other four
  // faces.
  static std::shared_ptr<Mesh> TwoSlotBox(const glm::vec3& size);
  // States "Rest", "Up", "Spin", "Fall", "Iddle", entered from any state by the trigger of the
  // same name. `lift` is how high the box rises.
  static std::shared_ptr<const AnimatorController> Controller(float lift);
  // A round badge with a star, in the colour of its quality.
  static std::shared_ptr<Sprite> QualityBadge(const std::string& name, const glm::vec4& color,
                                              int stars);
};

}  // namespace kavo
