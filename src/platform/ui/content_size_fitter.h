#pragma once

#include "platform/ui/layout_controller.h"

namespace kavo {

// Sizes its own rectangle to what its content asks for, axis by axis: the minimum or preferred
// size of its layout group (or layout element). A scroll view's content with a vertical group
// and a vertical PreferredSize fit grows with its rows.
class ContentSizeFitter : public ComponentT<ContentSizeFitter, LayoutController> {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }

 protected:
  void Settings(std::vector<float>& out) const override {
    out = {static_cast<float>(horizontalFit), static_cast<float>(verticalFit)};
  }
};

}  // namespace kavo
