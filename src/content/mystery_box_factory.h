#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"

namespace kavo {

// The pieces of the packs tab's mystery box that are made rather than authored: a box mesh with
// two material slots, its wrapping (printed faces, a bow on the lid), its animation (rise, spin,
// fall open, rest) and the quality badges.
class MysteryBoxFactory {
 public:
  // A box whose sub-mesh 0 is the front (toward -z) and the lid (+y), sub-mesh 1 the other four
  // faces.
  static std::shared_ptr<Mesh> TwoSlotBox(const glm::vec3& size);
  // States "Rest", "Up", "Spin", "Fall", "Iddle", entered from any state by the trigger of the
  // same name. `lift` is how high the box rises. "Rest" is the box breathing kBreaths times
  // (when it is shown, and after an opening) and then standing still.
  static constexpr float kBreathSeconds = 2.0f;
  static constexpr int kBreaths = 3;
  static std::shared_ptr<const AnimatorController> Controller(float lift);
  // A face of the wrapped pack: paper of `paper` colour with light confetti and a darker rim,
  // crossed by a ribbon band each way, so that the bands run on from face to face.
  static std::shared_ptr<Material> WrappedFace(const std::string& name, const glm::vec4& paper,
                                               const glm::vec4& ribbon);
  // A bow of two loops and a knot on the lid of a box of `size` (its parent's centre is the
  // box's), each part a renderer with `material`.
  static std::vector<Handle<MeshRenderer>> Bow(GameObject& box, const glm::vec3& size,
                                               const std::shared_ptr<Material>& material);
  // A round badge with a star, in the colour of its quality.
  static std::shared_ptr<Sprite> QualityBadge(const std::string& name, const glm::vec4& color,
                                              int stars);
};

}  // namespace kavo
