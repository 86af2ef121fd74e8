#pragma once

#include <string>

#include "platform/anim/animation_event_receiver.h"
#include "platform/component.h"

namespace kavo {

// One flying coin or pack icon; its animation calls DestroyCoin when it ends.
class Coin : public ComponentT<Coin>, public AnimationEventReceiver {
 public:
  static constexpr const char* kDestroyEvent = "DestroyCoin";

  void DestroyCoin();
  void OnAnimationEvent(const std::string& function) override;
};

}  // namespace kavo
