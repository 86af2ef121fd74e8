#include "engagement/daily_quest_manager.h"

#include <algorithm>
#include <limits>

#include "platform/game_object.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"

namespace kavo {

void DailyQuestManager::OnCreate() {
  if (DailyQuestManager* live = instance_.Get(); live && live != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  instance_ = Handle<DailyQuestManager>(this);
}

void DailyQuestManager::UpdateSets() {
  Advance(setQuests);
}

void DailyQuestManager::UpdateLevels() {
  Advance(levelQuests);
}

void DailyQuestManager::UpdatePieces() {
  Advance(pieceQuests);
}

void DailyQuestManager::UpdatePacks() {
  Advance(packsQuests);
}

void DailyQuestManager::Advance(const std::vector<std::string>& pool) {
  const auto& active = EventSavingSystem::ActiveDailyQuestIds;
  for (const std::string& id : pool) {
    if (std::find(active.begin(), active.end(), id) == active.end())
      continue;
    const int count = PreferenceStore::GetInt(id, 0);
    if (count < std::numeric_limits<int>::max())
      PreferenceStore::SetInt(id, count + 1);
  }
}

}  // namespace kavo
