#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render/sprite.h"

namespace kavo {

// Gives the image on its object rounded corners: a white rounded rectangle drawn for the
// rectangle's laid-out size (tinted by the image colour), made again when that size changes, so
// that the corners stay round however the panel stretches. A raised shape has a darker lip along
// its bottom edge, like a pressable toy brick.
class RoundedShape : public ComponentT<RoundedShape> {
 public:
  float radius = 36.0f;  // canvas units
  bool raised = false;
  // A darker rim of this width (canvas units) round the edge: the shape keeps its outline on a
  // background as pale as itself. 0: none.
  float border = 0.0f;

  void OnFirstFrame() override { Fit(); }
  void OnFrame() override { Fit(); }
  // Draws the shape for the current size when it changed.
  void Fit();

  // The picture for a size in canvas units (drawn at half that resolution, at most 512 pixels a
  // side); shared between shapes of the same size.
  static std::shared_ptr<const Sprite> Make(glm::vec2 size, float radius, bool raised,
                                            float border = 0.0f);

 private:
  glm::ivec2 drawn_{0};
};

}  // namespace kavo
