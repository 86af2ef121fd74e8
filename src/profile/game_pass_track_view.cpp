/*
 * Draws the level track as a row of reward cells and keeps it in step with the profile. Enabling
 * the view subscribes it to the session's game-pass event and refreshes it once; each later event
 * refreshes it again until it is disabled. Cells and steps are matched by index.
 */
#include "profile/game_pass_track_view.h"

#include <algorithm>

#include "engagement/weekly_reward_slot.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "profile/game_pass_track.h"
#include "profile/game_session.h"

namespace kavo {

int GamePassTrackView::NextIndex() const {
  const GamePassTrack* track = GamePassTrack::Current();
  if (!track)
    return -1;
  const auto& steps = track->steps;
  // Stops at the shorter of the two lists, so the index returned is valid in both.
  for (std::size_t i = 0; i < steps.size() && i < cells.size(); ++i)
    if (steps[i].level > GameSession::Current().profile().GamePassLevel)
      return static_cast<int>(i);
  return -1;
}

void GamePassTrackView::Refresh() {
  const GamePassTrack* track = GamePassTrack::Current();
  if (!track)
    return;
  const int next = NextIndex();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    WeeklyRewardSlot* cell = cells[i].Get();
    if (!cell)
      continue;
    // Cells beyond the last step have nothing to show and are hidden.
    if (i >= track->steps.size()) {
      cell->gameObject().SetActive(false);
      continue;
    }
    const GamePassTrack::Step& step = track->steps[i];
    if (step.reward)
      cell->SetData(step.reward->icon,
                    step.reward->type == RewardType::Set ? 1 : step.reward->amount,
                    RewardTypeName(step.reward->type));
    cell->SetDayNumber(step.level - 1);  // "Level N"
    cell->SetInteractable(false);        // the track pays by itself as a level is reached
    if (step.level <= GameSession::Current().profile().GamePassLevel)
      cell->SetClaimed();
    else if (static_cast<int>(i) == next)
      cell->SetToday();
    else
      cell->SetNormal();
  }
  if (GameObject* done = doneText.Get())
    done->SetActive(next < 0 && !cells.empty());
  // The next reward second from the left, the last one reached beside it.
  ScrollView* view = scroll.Get();
  RectTransform* port = view ? view->Viewport() : nullptr;
  if (port && cellPitch > 0.0f) {
    // The width that does not fit the viewport: 10 cells of 100 in a viewport of 400 leave 600
    // hidden. With next at 4, first is 3 and the position is 300 / 600 = 0.5.
    const float hidden = static_cast<float>(cells.size()) * cellPitch - port->rect().width;
    // With no next reward the last cell is taken, and the clamp below keeps the position within 1.
    // With next at 0, max keeps the index from going negative.
    const int first = std::max(0, (next < 0 ? static_cast<int>(cells.size()) : next) - 1);
    if (hidden > 0.0f)
      view->SetHorizontalNormalizedPosition(
          std::clamp(static_cast<float>(first) * cellPitch / hidden, 0.0f, 1.0f));
  }
}

void GamePassTrackView::OnEnable() {
  gamePassSubscription_ =
      GameSession::Current().OnGamePassUpdate.Subscribe([self = Handle<GamePassTrackView>(this)] {
        if (GamePassTrackView* view = self.Get())
          view->Refresh();
      });
  // Level changes made while the view was disabled were not heard, so it catches up here.
  Refresh();
}

void GamePassTrackView::OnDisable() {
  GameSession::Current().OnGamePassUpdate.Unsubscribe(gamePassSubscription_);
  gamePassSubscription_ = 0;
}

}  // namespace kavo
