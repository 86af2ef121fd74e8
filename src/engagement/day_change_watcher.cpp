#include "engagement/day_change_watcher.h"

#include "engagement/daily_quest_manager.h"
#include "engagement/weekly_reward_manager.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/world.h"
#include "profile/event_saving_system.h"

namespace kavo {

void DayChangeWatcher::OnCreate() {
  watched_ = FormatDate(Clock::Now());
}

void DayChangeWatcher::OnFrame() {
  const std::string today = FormatDate(Clock::Now());
  if (today == watched_)
    return;
  Log::Info("📆 Новый день: " + today + " (было " + watched_ + ")");
  watched_ = today;
  RenewForNewDay();
}

void DayChangeWatcher::RenewForNewDay() {
  // The quests of the day: the menu's manager, or the one that carries on in the build scene.
  if (DailyQuestManager* quests = DailyQuestManager::Instance())
    quests->GenerateOrRestoreQuests();
  // The calendar counts the visit; the menu's calendar redraws its cells.
  World* world = World::CurrentOrNull();
  WeeklyRewardManager* calendar =
      world ? world->FindFirstComponent<WeeklyRewardManager>().Get() : nullptr;
  if (calendar)
    calendar->CountVisit();
  else
    EventSavingSystem::UpdateLastVisitDate();
}

}  // namespace kavo
