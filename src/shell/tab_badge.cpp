/*
 * Counts what waits behind a tab from the session's state and mirrors it in a badge object and its
 * label. Refresh polls Count and touches the UI only on a change; shown_ starts at -1, which Count
 * never returns, so the first call writes both.
 */
#include "shell/tab_badge.h"

#include <algorithm>
#include <string>

#include "engagement/daily_quest_manager.h"
#include "engagement/quest_slot.h"
#include "platform/game_object.h"
#include "platform/ui/text.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {

std::int32_t TabBadge::Count(Kind kind) {
  if (kind == Kind::Packs)
    return GameSession::Current().profile().Packs > 0 ? GameSession::Current().profile().Packs : 0;
  std::int32_t n = EventSavingSystem::CheckClaimedRewardToday() ? 0 : 1;
  const auto& claimed = GameSession::Current().profile().CompletedActiveQuestIds;
  // A quest already in the claimed list is skipped even if its slot is not marked rewarded.
  for (const Handle<QuestSlot>& slot : GameSession::Current().activeSlots)
    if (const QuestSlot* quest = slot.Get();
        quest && quest->completed && !quest->rewarded &&
        std::find(claimed.begin(), claimed.end(), quest->id) == claimed.end())
      ++n;
  return n;
}

std::string TabBadge::CountText(std::int32_t n) {
  return n > 9 ? "9+" : std::to_string(n);
}

void TabBadge::Refresh() {
  const std::int32_t n = Count(kind);
  if (n == shown_)
    return;
  shown_ = n;
  if (GameObject* object = badge.Get())
    object->SetActive(n > 0);
  if (Text* text = count.Get())
    text->text = CountText(n);
}

}  // namespace kavo
