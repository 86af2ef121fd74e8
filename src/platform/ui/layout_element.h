#pragma once

#include "platform/ui/layout_controller.h"

namespace kavo {

// Overrides the sizes a layout group or a content-size fitter reads for this element. A negative
// value means "not set": the minimum is then 0 and the preferred size is the element's own
// layout (a nested group) or its current size. Flexible sizes share out the space left over in
// a group that controls its children's size; ignoreLayout takes the element out of its parent's
// group altogether.
class LayoutElement : public ComponentT<LayoutElement, LayoutController> {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;

 protected:
  void Settings(std::vector<float>& out) const override {
    out = {ignoreLayout ? 1.0f : 0.0f,
           minWidth,
           minHeight,
           preferredWidth,
           preferredHeight,
           flexibleWidth,
           flexibleHeight};
  }
};

}  // namespace kavo
