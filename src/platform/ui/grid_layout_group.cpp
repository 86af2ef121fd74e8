/*
 * Lays children out in equal cells, filled row by row. Columns picks the column count, from which
 * CalcSize derives the size asked for and Place the position of each child. In Flexible mode that
 * count comes from the group's current width, so widths have to be settled before heights are
 * asked for or placed.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace kavo {

namespace {
// Negative and non-finite cell sizes become 0, whereas Gap lets a negative spacing through so that
// cells can overlap.
float Cell(glm::vec2 v, int axis) {
  float c = axis == 0 ? v.x : v.y;
  return std::isfinite(c) ? std::max(c, 0.0f) : 0.0f;
}
float Gap(glm::vec2 v, int axis) {
  float g = axis == 0 ? v.x : v.y;
  return std::isfinite(g) ? g : 0.0f;
}
int CeilDiv(int a, int b) {
  return b > 0 ? (a + b - 1) / b : a;
}
}  // namespace

int GridLayoutGroup::Columns(int count) const {
  const int fixed = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      return fixed;
    case Constraint::FixedRowCount:
      return std::max(1, CeilDiv(count, fixed));
    case Constraint::Flexible:
      break;
  }
  RectTransform* own = rectTransform();
  if (!own)
    return 1;
  const float inner = CurrentSize(*own, 0) - PaddingTotal(0);
  const float step = Cell(cellSize, 0) + Gap(spacing, 0);
  // n cells need only n - 1 gaps, so one gap is added to the width first: inner 320, cell 100 and
  // gap 10 give 330 / 110 = 3. The small addend keeps a rounding error just below a whole number
  // from losing a column.
  int fit =
      step > 0.0f ? static_cast<int>(std::floor((inner + Gap(spacing, 0)) / step + 1e-4f)) : count;
  return std::clamp(fit, 1, std::max(1, count));
}

float GridLayoutGroup::CalcSize(int axis, SizeKind kind) const {
  const int n = static_cast<int>(LayoutChildren().size());
  int columns = 1;
  if (axis == 0) {
    // The width is what is being asked for here, so Flexible doesn't read it: the minimum is one
    // column and the preferred block is roughly square, 3 columns for 5 children.
    if (constraint == Constraint::Flexible)
      columns = kind == SizeKind::Min ? 1 : std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
    else
      columns = Columns(n);
  }
  const int along = axis == 0 ? std::min(columns, std::max(n, 1)) : CeilDiv(n, Columns(n));
  if (along <= 0)
    return PaddingTotal(axis);
  return PaddingTotal(axis) + Cell(cellSize, axis) * static_cast<float>(along) +
         Gap(spacing, axis) * static_cast<float>(along - 1);
}

void GridLayoutGroup::Place(int axis) {
  RectTransform* own = rectTransform();
  if (!own)
    return;
  const auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  if (n == 0)
    return;
  const int columns = Columns(n);
  const int rows = CeilDiv(n, columns);
  const int along = axis == 0 ? std::min(columns, n) : rows;
  const float cell = Cell(cellSize, axis), gap = Gap(spacing, axis);
  const float block = cell * static_cast<float>(along) + gap * static_cast<float>(along - 1);
  const float inner = CurrentSize(*own, axis) - PaddingTotal(axis);
  // A block larger than the room counts as having no free space, so it starts at the padding and
  // overflows at the far end.
  const float start = PaddingStart(axis) + std::max(0.0f, inner - block) * AlignmentAlong(axis);
  for (int i = 0; i < n; ++i) {
    const int index = axis == 0 ? i % columns : i / columns;
    SetChildAlongAxis(*children[static_cast<std::size_t>(i)], axis,
                      start + static_cast<float>(index) * (cell + gap), cell);
  }
}

void GridLayoutGroup::Settings(std::vector<float>& out) const {
  LayoutGroup::Settings(out);
  out.insert(out.end(), {cellSize.x, cellSize.y, spacing.x, spacing.y,
                         static_cast<float>(constraint), static_cast<float>(constraintCount)});
}

}  // namespace kavo
