/*
 * Hides the listed objects while the model is complete and shows them otherwise, judging afresh
 * from the build state at each Apply.
 */
#include "building/complete_set_hud.h"
#include "profile/game_session.h"

#include <algorithm>

#include "building/brick_set_array.h"

namespace kavo {

bool CompleteSetHud::SetIsComplete() {
  const auto& bricks = GameSession::Current().build.BrickArr;
  // With no bricks, 0 >= 0 would pass for a finished model.
  return !bricks.empty() &&
         static_cast<std::size_t>(std::max(0, GameSession::Current().build.currentPieceIndex)) >=
             bricks.size();
}

void CompleteSetHud::Apply() {
  const bool show = !SetIsComplete();
  for (const auto& handle : hideWhenComplete)
    if (GameObject* object = handle.Get(); object && object->ActiveSelf() != show)
      object->SetActive(show);
}

}  // namespace kavo
