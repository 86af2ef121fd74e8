#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace kavo {

// Shows scene objects while any of a few others is shown, and hides them otherwise: a 3D stage
// that several tabs share, whichever order the tabs open and close in. Checked after every
// frame's work, before the frame is drawn; sits on an object that stays active.
class ShownWithAny : public ComponentT<ShownWithAny> {
 public:
  std::vector<Handle<GameObject>> shown;
  std::vector<Handle<GameObject>> with;

  void OnCreate() override { Apply(); }
  void OnLateFrame() override { Apply(); }
  void Apply();
};

}  // namespace kavo
