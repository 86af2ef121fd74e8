#pragma once

#include <glm/glm.hpp>

#include "platform/ui/layout_group.h"

namespace kavo {

// Children in cells of one size, filled row by row from the upper left, `spacing` apart. The
// number of columns fits the width (Flexible) or is fixed by constraintCount columns or rows;
// the block of cells sits in the rectangle by childAlignment. Every child takes the cell size.
class GridLayoutGroup : public ComponentT<GridLayoutGroup, LayoutGroup> {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f, 0.0f};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  float CalcSize(int axis, SizeKind kind) const override;
  void Place(int axis) override;
  // Columns used for `count` children in the current width.
  int Columns(int count) const;

 protected:
  void Settings(std::vector<float>& out) const override;
};

}  // namespace kavo
