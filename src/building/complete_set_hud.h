#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace kavo {

// Hides the parts of the build's heads-up display that only matter while bricks remain (the
// next brick's colour, the timer) once the set is complete, and shows them again when it is
// started over. The timer may go on counting: it is only not shown.
class CompleteSetHud : public ComponentT<CompleteSetHud> {
 public:
  std::vector<Handle<GameObject>> hideWhenComplete;

  void OnFrame() override { Apply(); }
  void Apply();
  // Whether the model being built has all its bricks in place.
  static bool SetIsComplete();
};

}  // namespace kavo
