/*
 * Picks the shape for the window's current orientation and writes only the grid settings that
 * differ, so an unchanged frame triggers no relayout.
 */
#include "shell/oriented_grid.h"

#include "shell/orientation_layout.h"

namespace kavo {

void OrientedGrid::Apply() {
  GridLayoutGroup* g = grid.Get();
  if (!g)
    return;
  const Shape& shape = OrientationLayout::Landscape() ? sideways : upright;
  if (g->cellSize != shape.cellSize)
    g->cellSize = shape.cellSize;
  if (g->constraintCount != shape.columns)
    g->constraintCount = shape.columns;
}

}  // namespace kavo
