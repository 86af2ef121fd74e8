#pragma once

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/grid_layout_group.h"

namespace kavo {

// Gives a grid of cards another cell size and column count while the window lies on its side
// (a wider row of shorter cards), and its own back when it stands upright again. Checked every
// frame; the grid lays itself out again when its settings change.
class OrientedGrid : public ComponentT<OrientedGrid> {
 public:
  struct Shape {
    glm::vec2 cellSize{100.0f, 100.0f};
    int columns = 2;
  };

  Handle<GridLayoutGroup> grid;
  Shape upright;
  Shape sideways;

  void OnCreate() override { Apply(); }
  void OnEnable() override { Apply(); }
  void OnFrame() override { Apply(); }
  void Apply();
};

}  // namespace kavo
