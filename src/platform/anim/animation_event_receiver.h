#pragma once

#include <string>

namespace kavo {

// Implemented by components that take the calls of animation events (an icon that removes
// itself when its animation ends). The animator calls every receiver on its own object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& function) = 0;
};

}  // namespace kavo
