#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "profile/reward.h"

namespace kavo {

class Piece;

// The auto-build power-up of the build scene: one press places pieces by itself, `delay`
// seconds apart, each paid with one auto-build piece of the profile, exactly as the player's tap
// would place them. A second press stops the run. A player without auto-build pieces is offered
// an advertisement that grants some.
class AutoBuildManager : public ComponentT<AutoBuildManager> {
 public:
  static constexpr const char* kAdPlacement = "piece_reward";

  // Placements one press attempts; every count check overwrites it with the profile's count.
  std::int32_t repeatCount = 5;
  // Seconds of game time between two automatic placements.
  float delay = 0.5f;
  bool isAutoBuildActive = false;
  // Shown while the player holds auto-build pieces; the other one while they hold none.
  Handle<GameObject> PieceField;
  Handle<GameObject> RewardButton;
  // What the advertisement grants.
  std::vector<std::shared_ptr<Reward>> rewards;

  void OnFirstFrame() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Follows the profile's count: repeatCount and which of the two controls shows.
  void CheckPieceCount();
  // The auto-build button: offers the ad when no pieces are left, stops a running run, or
  // starts one with repeatCount placements.
  void StartAutoBuild();
  // Starts a run with the profile's current count as the number of attempts (`times` is not
  // used) and `delaySeconds` between placements.
  void StartAutoBuild(std::int32_t times, float delaySeconds);
  // The piece the model may take next: the required working copy, or the first active member
  // of its alias group in the group's order; null when there is none on the floor.
  static Piece* FindNextPiece();

 private:
  Routine AutoBuildRoutine(std::int32_t times, float delaySeconds);
  // Stops the run of this component, if any.
  void StopRun();

  SubscriptionId subscription_ = 0;
  RoutineId run_ = 0;
};

}  // namespace kavo
