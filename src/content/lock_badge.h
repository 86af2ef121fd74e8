#pragma once

#include <memory>

#include "platform/render/sprite.h"

namespace kavo {

// The padlock drawn over a set the player has not unlocked yet: a gold body with a dark keyhole
// and a grey shackle, outlined so that it reads on the light and the dark theme alike.
class LockBadge {
 public:
  static std::shared_ptr<Sprite> Make(int pixels = 128);
};

}  // namespace kavo
