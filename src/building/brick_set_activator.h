#pragma once

#include "platform/component.h"

namespace kavo {

// Steps through the building order of the current model by hand, for controls in a scene.
class BrickSetActivator : public ComponentT<BrickSetActivator> {
 public:
  // Activates the first brick in building order that is switched off.
  void ActivateNextBrick();
  // Deactivates the last brick in building order that is switched on.
  void DeactivateLastBrick();
};

}  // namespace kavo
