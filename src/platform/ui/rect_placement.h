#pragma once

#include <glm/glm.hpp>

namespace kavo {

// Where an interface rectangle sits in its parent, in canvas units (see RectTransform): the
// anchors as fractions of the parent, the pivot, the anchored position and the size beyond the
// anchors' span.
struct RectPlacement {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
};

}  // namespace kavo
