#pragma once

#include "platform/ui/linear_layout_group.h"

namespace kavo {

// Children stacked from the top down (see LinearLayoutGroup).
class VerticalLayoutGroup : public ComponentT<VerticalLayoutGroup, LinearLayoutGroup> {
 protected:
  int MainAxis() const override { return 1; }
};

}  // namespace kavo
