#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// Brings back a piece that has left the tray: a piece that bounced or was pushed over a wall
// and fell off the floor would otherwise fall for ever, and its brick could never be placed.
// Once a scattered piece is lower than `lostHeight` under the spawn point it is put back
// `dropHeight` above the spawn point, at rest, and falls onto the floor again.
class TrayGuard : public ComponentT<TrayGuard> {
 public:
  Handle<GameObject> SpawnPoint;
  float lostHeight = 2.0f;
  float dropHeight = 0.5f;

  void OnPhysicsStep() override;
};

}  // namespace kavo
