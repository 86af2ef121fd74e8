/*
 * Steps through the session's BrickArr one brick per call, without touching the saved piece or
 * spawn index.
 */
#include "building/brick_set_activator.h"
#include "profile/game_session.h"

#include "building/brick_set_array.h"

namespace kavo {

void BrickSetActivator::ActivateNextBrick() {
  for (const auto& handle : GameSession::Current().build.BrickArr) {
    GameObject* brick = handle.Get();
    if (brick && !brick->ActiveSelf()) {
      brick->SetActive(true);
      return;
    }
  }
}

void BrickSetActivator::DeactivateLastBrick() {
  for (auto it = GameSession::Current().build.BrickArr.rbegin();
       it != GameSession::Current().build.BrickArr.rend(); ++it) {
    // Empty handles are passed over, and with every brick already off the call changes nothing.
    GameObject* brick = it->Get();
    if (brick && brick->ActiveSelf()) {
      brick->SetActive(false);
      return;
    }
  }
}

}  // namespace kavo
