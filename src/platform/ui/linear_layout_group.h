#pragma once

#include "platform/ui/layout_group.h"

namespace kavo {

// Children in one row (horizontal) or one column (vertical), `spacing` apart. With
// childControlWidth / childControlHeight the group sets the children's size on that axis from
// their preferred sizes (sharing out free space by their flexible sizes, or evenly with
// childForceExpand; shrinking towards their minimum sizes when space is short); without it they
// keep their own size. Across the row the block sits by childAlignment, or fills the row with
// control and force-expand.
class LinearLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  float CalcSize(int axis, SizeKind kind) const override;
  void Place(int axis) override;

 protected:
  // 0 for a row, 1 for a column.
  virtual int MainAxis() const = 0;
  void Settings(std::vector<float>& out) const override;

 private:
  bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
  bool Expands(int axis) const {
    return axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  }
  float ChildSize(const RectTransform& child, int axis, SizeKind kind) const;
};

}  // namespace kavo
