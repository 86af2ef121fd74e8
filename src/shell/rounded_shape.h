#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render/sprite.h"

namespace kavo {

// Gives the image on its object rounded corners: a white rounded rectangle for the rectangle's
// laid-out size (tinted by the image colour), fitted again when that size changes, so that the
// corners stay round however the panel stretches. A raised shape has a darker lip along its
// bottom edge, like a pressable toy brick. The picture holds only the corners, edges and a
// little middle; the image draws it in nine parts.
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

  // The picture for a size in canvas units, at half that resolution (less for a shape longer
  // than 1024 units, so that no side would exceed 512 pixels drawn whole): a sprite bordered for
  // drawing in nine parts, shared by every shape with the same corners, rim and lip while one
  // of them shows it. Along a side too short to cut, the picture keeps the shape's length.
  static std::shared_ptr<const Sprite> Make(glm::vec2 size, float radius, bool raised,
                                            float border = 0.0f);

 private:
  glm::ivec2 drawn_{0};
};

}  // namespace kavo
