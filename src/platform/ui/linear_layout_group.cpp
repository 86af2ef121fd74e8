/*
 * Places children one after another along the main axis and each on its own across it. Along the
 * main axis, Place starts from preferred sizes, shrinks them towards their minimums when room is
 * short or shares out what is left over, then writes the positions. Children whose size the group
 * doesn't control keep it and are only moved.
 */
#include "platform/ui/linear_layout_group.h"

#include <algorithm>

#include "platform/ui/rect_transform.h"

namespace kavo {

float LinearLayoutGroup::ChildSize(const RectTransform& child, int axis, SizeKind kind) const {
  return Controls(axis) ? SizeOf(child, axis, kind) : CurrentSize(child, axis);
}

float LinearLayoutGroup::CalcSize(int axis, SizeKind kind) const {
  const auto children = LayoutChildren();
  float total = 0.0f;
  for (const RectTransform* c : children) {
    float size = ChildSize(*c, axis, kind);
    // Children of 30 and 50 with spacing 10 ask for 90 along the main axis but 50 across it.
    total = axis == MainAxis() ? total + size : std::max(total, size);
  }
  if (axis == MainAxis() && children.size() > 1)
    total += spacing * static_cast<float>(children.size() - 1);
  return PaddingTotal(axis) + total;
}

void LinearLayoutGroup::Place(int axis) {
  RectTransform* own = rectTransform();
  if (!own)
    return;
  const auto children = LayoutChildren();
  if (children.empty())
    return;
  const float inner = std::max(0.0f, CurrentSize(*own, axis) - PaddingTotal(axis));
  const float align = AlignmentAlong(axis);
  const float start = PaddingStart(axis);
  const bool control = Controls(axis);
  const bool expand = Expands(axis);

  if (axis != MainAxis()) {
    for (RectTransform* c : children) {
      float size = CurrentSize(*c, axis);
      if (control) {
        float min = SizeOf(*c, axis, SizeKind::Min);
        float preferred = SizeOf(*c, axis, SizeKind::Preferred);
        // A child that doesn't stretch takes the room between its limits: with minimum 50 and
        // preferred 120, a room of 200 gives 120, 80 gives 80 and 30 gives 50.
        size = expand || FlexibleOf(*c, axis) > 0.0f ? std::max(inner, min)
                                                     : std::clamp(inner, min, preferred);
      }
      SetChildAlongAxis(*c, axis, start + (inner - size) * align, size);
    }
    return;
  }

  const std::size_t n = children.size();
  std::vector<float> sizes(n), slots(n);
  float sum = 0.0f, sumMin = 0.0f;
  std::vector<float> mins(n, 0.0f), weights(n, 0.0f);
  float weightSum = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    sizes[i] = ChildSize(*children[i], axis, SizeKind::Preferred);
    // Capped at the preferred size, so that shrinking can't make a child larger.
    if (control)
      mins[i] = std::min(SizeOf(*children[i], axis, SizeKind::Min), sizes[i]);
    weights[i] = FlexibleOf(*children[i], axis);
    // Forced expansion gives every child a share, even one without a flexible size.
    if (expand)
      weights[i] = std::max(weights[i], 1.0f);
    weightSum += weights[i];
    sum += sizes[i];
    sumMin += mins[i];
  }
  const float gaps = spacing * static_cast<float>(n - 1);
  float free = inner - gaps - sum;
  // With inner 100, gaps 10, preferred sizes 80 and 40 and minimums 40 and 20, t is 30 / 60 = 0.5
  // and the sizes become 60 and 30.
  if (control && free < 0.0f && sum > sumMin) {
    // Too little room: every child gives up the same share of what lies above its minimum.
    float t = std::clamp((inner - gaps - sumMin) / (sum - sumMin), 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i)
      sizes[i] = mins[i] + (sizes[i] - mins[i]) * t;
    free = 0.0f;
  }
  // A slot is the stretch a child occupies and its size is what it fills. They differ only when
  // extra room goes to children the group doesn't control, which are then aligned inside their
  // slots.
  slots = sizes;
  if (free > 0.0f && weightSum > 0.0f) {
    for (std::size_t i = 0; i < n; ++i) {
      // Free room of 60 with weights 1 and 2 is split into 20 and 40.
      float extra = free * weights[i] / weightSum;
      slots[i] += extra;
      if (control)
        sizes[i] += extra;
    }
    // The room is used up, so the block must not be shifted by alignment as well.
    free = 0.0f;
  }
  float pos = start + std::max(free, 0.0f) * align;
  for (std::size_t i = 0; i < n; ++i) {
    SetChildAlongAxis(*children[i], axis, pos + (slots[i] - sizes[i]) * align, sizes[i]);
    pos += slots[i] + spacing;
  }
}

void LinearLayoutGroup::Settings(std::vector<float>& out) const {
  // The base call overwrites out, so it has to come before the insert.
  LayoutGroup::Settings(out);
  out.insert(out.end(),
             {spacing, childControlWidth ? 1.0f : 0.0f, childControlHeight ? 1.0f : 0.0f,
              childForceExpandWidth ? 1.0f : 0.0f, childForceExpandHeight ? 1.0f : 0.0f});
}

}  // namespace kavo
