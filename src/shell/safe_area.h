#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

// Fits its panel into the screen's safe area (free of notches and cut-outs), once, when it is
// created: the anchors span the safe area, the offsets stay.
class SafeArea : public ComponentT<SafeArea> {
 public:
  Handle<RectTransform> rectTransform;

  void OnCreate() override;
};

}  // namespace kavo
