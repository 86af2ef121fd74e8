/*
 * Reports its quest id to the quest manager at each enable.
 */
#include "engagement/special_quest_trigger.h"

#include "engagement/daily_quest_manager.h"

namespace kavo {

void SpecialQuestTrigger::OnEnable() {
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->UpdateSpecial(questId);
}

}  // namespace kavo
