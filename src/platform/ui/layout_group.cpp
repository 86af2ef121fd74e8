/*
 * Holds what layout groups share: choosing the children to place, reading the sizes they ask for
 * and writing the results into their rectangles. SizeOf and a nested group's CalcSize can call
 * each other, so a request may descend through several levels of groups. Component lookups use the
 * index while LayoutRebuilder has one set and search the object otherwise.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

// Not owned: LayoutRebuilder points it at a local map for the length of one pass and resets it to
// null afterwards.
const LayoutGroup::ControllerIndex* LayoutGroup::index_ = nullptr;

namespace {
const LayoutGroup::Controllers* Indexed(const GameObject& o,
                                        const LayoutGroup::ControllerIndex* index) {
  // An object missing from the index has no enabled layout component, so it shares this entry of
  // null pointers and the map stays unchanged.
  static const LayoutGroup::Controllers none;
  auto it = index->find(&o);
  return it == index->end() ? &none : &it->second;
}
}  // namespace

namespace {
const LayoutElement* ElementOf(const GameObject& o, const LayoutGroup::ControllerIndex* index) {
  if (index)
    return Indexed(o, index)->element;
  auto* le = o.FindComponent<LayoutElement>();
  // A disabled component counts as absent, which matches the index, since that is filled from
  // enabled controllers only.
  return le && le->Enabled() ? le : nullptr;
}
const LayoutGroup* GroupOf(const GameObject& o, const LayoutGroup::ControllerIndex* index) {
  if (index)
    return Indexed(o, index)->group;
  auto* g = o.FindComponent<LayoutGroup>();
  return g && g->Enabled() ? g : nullptr;
}
float Sane(float v) {
  return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}
}  // namespace

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  if (!HasOwner())
    return out;
  const GameObject& o = gameObject();
  for (int i = 0; i < o.ChildCount(); ++i) {
    GameObject* child = o.Child(i);
    if (!child || !child->ActiveInHierarchy() || child->IsDestroyRequested())
      continue;
    auto* rt = child->UiRect();
    if (!rt)
      continue;
    if (const LayoutElement* le = ElementOf(*child, index_); le && le->ignoreLayout)
      continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::AlignmentAlong(int axis) const {
  // Treats the anchor as a cell in a 3 by 3 grid numbered row by row: value 5 is column 2 and row
  // 1, giving 1 along x and 0.5 along y.
  int index = static_cast<int>(childAlignment);
  int part = axis == 0 ? index % 3 : index / 3;
  return static_cast<float>(part) * 0.5f;
}

float LayoutGroup::CurrentSize(const RectTransform& rt, int axis) {
  Rect r = rt.rect();
  return Sane(axis == 0 ? r.width : r.height);
}

float LayoutGroup::SizeOf(const RectTransform& rt, int axis, SizeKind kind) {
  const GameObject& o = rt.gameObject();
  const LayoutElement* le = ElementOf(o, index_);
  float min = 0.0f;
  if (le) {
    float m = axis == 0 ? le->minWidth : le->minHeight;
    // Negative and NaN values both fail this test and leave the minimum at 0.
    if (m >= 0.0f)
      min = Sane(m);
  }
  const LayoutGroup* group = GroupOf(o, index_);
  // A nested group can raise the element's own minimum but not lower it.
  if (kind == SizeKind::Min)
    return group ? std::max(min, Sane(group->CalcSize(axis, kind))) : min;
  float preferred = -1.0f;
  if (le)
    preferred = axis == 0 ? le->preferredWidth : le->preferredHeight;
  // Written as a negation so that NaN counts as not set, like a negative value.
  if (!(preferred >= 0.0f))
    preferred = group ? group->CalcSize(axis, kind) : CurrentSize(rt, axis);
  // The element's minimum wins over a smaller preference: minWidth 100 with preferredWidth 80
  // gives 100.
  return std::max(min, Sane(preferred));
}

float LayoutGroup::FlexibleOf(const RectTransform& rt, int axis) {
  const LayoutElement* le = ElementOf(rt.gameObject(), index_);
  if (!le)
    return 0.0f;
  return Sane(axis == 0 ? le->flexibleWidth : le->flexibleHeight);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  if (!std::isfinite(pos) || !std::isfinite(size))
    return;
  size = std::max(size, 0.0f);
  const auto a = static_cast<glm::vec2::length_type>(axis);
  // x runs from the parent's left edge to the right, y from its top edge down.
  child.anchorMin_[a] = child.anchorMax_[a] = axis == 0 ? 0.0f : 1.0f;
  // With both anchors on the same edge the parent adds nothing to the size, so the delta is the
  // size itself.
  child.sizeDelta_[a] = size;
  // The anchored position refers to the pivot, not the edge. For pos 10, size 40 and a centred
  // pivot, x becomes 30 and y becomes -30, as y grows upwards.
  child.anchoredPosition_[a] =
      axis == 0 ? pos + size * child.pivot_.x : -pos - size * (1.0f - child.pivot_.y);
}

void LayoutGroup::SetSizeAlongAxis(RectTransform& rt, int axis, float size) {
  if (!std::isfinite(size))
    return;
  const auto a = static_cast<glm::vec2::length_type>(axis);
  Rect parent = rt.ParentRect();
  float parentSize = axis == 0 ? parent.width : parent.height;
  // Stretched anchors already supply part of the size: across a parent 200 wide, a wanted 150
  // needs a delta of -50. Without a parent they supply nothing.
  float span = rt.HasOwner() && rt.gameObject().Parent()
                   ? (rt.anchorMax_[a] - rt.anchorMin_[a]) * parentSize
                   : 0.0f;
  rt.sizeDelta_[a] = std::max(size, 0.0f) - span;
}

// Replaces the contents of out, so a subclass calls this first and appends its own values after
// it.
void LayoutGroup::Settings(std::vector<float>& out) const {
  out = {static_cast<float>(padding.left), static_cast<float>(padding.right),
         static_cast<float>(padding.top), static_cast<float>(padding.bottom),
         static_cast<float>(childAlignment)};
}

}  // namespace kavo
