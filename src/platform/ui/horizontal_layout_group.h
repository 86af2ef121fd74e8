#pragma once

#include "platform/ui/linear_layout_group.h"

namespace kavo {

// Children side by side from the left (see LinearLayoutGroup).
class HorizontalLayoutGroup : public ComponentT<HorizontalLayoutGroup, LinearLayoutGroup> {
 protected:
  int MainAxis() const override { return 0; }
};

}  // namespace kavo
