#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/object.h"

namespace kavo {

class GameObject;
class ScrollView;
class WeeklyRewardSlot;

// The game pass panel's row of level rewards, one cell per step of the scene's track: the levels
// reached look claimed, the next one is marked, the rest lie ahead. It follows the level, and
// when shown scrolls the next reward into view.
class GamePassTrackView : public ComponentT<GamePassTrackView> {
 public:
  // One per step of the track, in its order.
  std::vector<Handle<WeeklyRewardSlot>> cells;
  Handle<ScrollView> scroll;
  // Canvas units from one cell's left edge to the next one's.
  float cellPitch = 0.0f;
  // Shown instead of nothing once every step lies behind the player.
  Handle<GameObject> doneText;

  void Refresh();
  // The cell of the next reward, or -1 when the track is behind the player.
  int NextIndex() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  SubscriptionId gamePassSubscription_ = 0;
};

}  // namespace kavo
