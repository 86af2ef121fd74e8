/*
 * Checks the working copies at each physics step and returns fallen ones to the spawn point;
 * copies already placed are inactive and stay untouched.
 */
#include "building/tray_guard.h"
#include "profile/game_session.h"

#include <string>

#include "building/brick_set_array.h"
#include "platform/log.h"
#include "platform/physics/rigidbody.h"

namespace kavo {

void TrayGuard::OnPhysicsStep() {
  const GameObject* spawn = SpawnPoint.Get();
  if (!spawn)
    return;
  const glm::vec3 home = spawn->transform().Position();
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    GameObject* piece = copies[i].Get();
    // With the spawn point at height 1 and the defaults, a piece below -1 returns at 1.5.
    if (!piece || !piece->ActiveInHierarchy() ||
        piece->transform().Position().y >= home.y - lostHeight)
      continue;
    piece->transform().SetPosition(home + glm::vec3(0.0f, dropHeight, 0.0f));
    if (auto body = piece->GetComponent<Rigidbody>()) {
      // Otherwise the fall's speed would carry on from the new position.
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
    Log::Info("[TrayGuard] piece " + std::to_string(i) + " fell out of the tray and is back");
  }
}

}  // namespace kavo
