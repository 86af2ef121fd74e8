#pragma once

#include <unordered_map>
#include <vector>

#include "platform/gui/rect_offset.h"
#include "platform/ui/layout_controller.h"
#include "platform/ui/text_anchor.h"

namespace kavo {

class GameObject;
class RectTransform;

// Places the children of its rectangle (active ones with a RectTransform, in sibling order,
// unless a LayoutElement tells them to ignore layout). A placed child's anchors on a placed axis
// become the parent's left or top edge, and its anchored position and size are written by the
// group; its pivot stays.
class LayoutGroup : public LayoutController {
 public:
  enum class SizeKind { Min, Preferred };

  // Whole canvas units.
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // The size this group asks for along an axis (0 = width, 1 = height), padding included.
  virtual float CalcSize(int axis, SizeKind kind) const = 0;
  // Places the children along one axis (widths and x first, then heights and y).
  virtual void Place(int axis) = 0;

  // The children this group places.
  std::vector<RectTransform*> LayoutChildren() const;
  // Where the block of children sits in the free space: 0 = left / top, 1 = right / bottom.
  float AlignmentAlong(int axis) const;

  // Sizes of an element as layout reads them (LayoutElement, then a nested group, then the
  // element's current size for the preferred one).
  static float SizeOf(const RectTransform& rt, int axis, SizeKind kind);
  static float FlexibleOf(const RectTransform& rt, int axis);
  static float CurrentSize(const RectTransform& rt, int axis);
  // Puts a child at `pos` from the parent's left (x) or top (y) inner edge with a size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // Resizes an element along one axis, keeping its anchors.
  static void SetSizeAlongAxis(RectTransform& rt, int axis, float size);

  // While a canvas is laid out, which objects carry layout components (so that the many
  // objects without any are not searched for them).
  struct Controllers {
    const class LayoutElement* element = nullptr;
    const LayoutGroup* group = nullptr;
  };
  using ControllerIndex = std::unordered_map<const GameObject*, Controllers>;
  static void SetIndex(const ControllerIndex* index) { index_ = index; }

 protected:
  void Settings(std::vector<float>& out) const override;
  static const ControllerIndex* index_;
  float PaddingStart(int axis) const {
    return static_cast<float>(axis == 0 ? padding.left : padding.top);
  }
  float PaddingTotal(int axis) const {
    return static_cast<float>(axis == 0 ? padding.left + padding.right
                                        : padding.top + padding.bottom);
  }
};

}  // namespace kavo
