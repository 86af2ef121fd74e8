#pragma once

#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// The advertising front of a scene: the AdManager with the game's application key, and, where
// the scene has a header, the HeaderPadding that moves it down while a banner shows.
class AdFrontBuilder {
 public:
  static void Build(const Handle<GameObject>& header = {});
};

}  // namespace kavo
