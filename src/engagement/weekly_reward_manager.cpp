/*
 * Runs the reward calendar from the profile's week and day indexes. The first frame publishes the
 * reward table to the session, counts the visit and draws the cells; a language change draws them
 * again. A click on the current day's cell leads to ClaimDailyReward, which marks the day, moves
 * the indexes on and gives the reward inside one profile edit. Drawing and claiming both find
 * their week through CurrentWeek, which reads the table from the session, so the table has to be
 * published first.
 */
#include "engagement/weekly_reward_manager.h"

#include <algorithm>

#include "engagement/weekly_reward.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/ui/ui_appear.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/reward_manager.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {

void WeeklyRewardManager::OnEnable() {
  // The day word follows the interface language.
  Handle<WeeklyRewardManager> self(this);
  // The callback holds a handle, not a bare pointer, so a language change after the component is
  // gone does nothing.
  languageSubscription_ = GameSession::Current().shell.OnLanguageChanged.Subscribe([self] {
    if (WeeklyRewardManager* manager = self.Get())
      manager->InitWeeklyRewardSlots();
  });
}

void WeeklyRewardManager::OnDisable() {
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(languageSubscription_);
  // OnDestroy calls this too; zeroing the id keeps a second pass from using the old one.
  languageSubscription_ = 0;
}

void WeeklyRewardManager::OnFirstFrame() {
  GameSession::Current().engagement.rewardList = _rewardList;
  Log::Info(
      "📅 Неделя: " + std::to_string(GameSession::Current().profile().WeeklyRewardIndex + 1) +
      ", День награды: " + std::to_string(GameSession::Current().profile().VisitDayIndex + 1));
  CountVisit();
}

void WeeklyRewardManager::CountVisit() {
  EventSavingSystem::UpdateLastVisitDate();
  InitWeeklyRewardSlots();
}

const WeeklyReward* WeeklyRewardManager::CurrentWeek() {
  RewardList* list = GameSession::Current().engagement.rewardList.Get();
  if (!list || list->weeklyRewards.empty()) {
    Log::Error("❌ В таблице наград нет ни одной недели календаря");
    return nullptr;
  }
  const auto weeks = static_cast<std::int64_t>(list->weeklyRewards.size());
  GameSession& session = GameSession::Current();
  const std::int32_t index = session.profile().WeeklyRewardIndex;
  // A stored week index of 5 in a table of 4 weeks is saved as 0, and the return below reads the
  // profile again to pick that up.
  if (index < 0 || index >= weeks) {
    Log::Warning("⚠️ Неделя " + std::to_string(index) +
                 " вне таблицы наград, начинаем с первой");
    session.Edit([](Profile& p) { p.WeeklyRewardIndex = 0; });
  }
  return list->weeklyRewards[static_cast<std::size_t>(session.profile().WeeklyRewardIndex)].get();
}

void WeeklyRewardManager::ShowComeBack() {
  StyledText* label = comeBackText.Get();
  if (!label)
    return;
  DateTime claimed;
  // A claim dated today does not lock: with the clock at 30 March and a claim dated 31 March, the
  // label names 1 April.
  const bool locked = !GameSession::Current().profile().LastClaimedRewardDate.empty() &&
                      ParseDate(GameSession::Current().profile().LastClaimedRewardDate, claimed) &&
                      claimed > Clock::Now().Date();
  label->gameObject().SetActive(locked);
  if (!locked)
    return;
  const DateTime next = claimed.AddDays(1);
  const auto language =
      static_cast<std::size_t>(std::clamp(GameSession::Current().options.Language, 0, 5));
  std::string text = comeBackFormat[language];
  if (text.empty())
    text = "{d}.{m}.{y}";
  const std::string& month = monthNames[language][static_cast<std::size_t>(next.Month() - 1)];
  auto put = [&text](const std::string& field, const std::string& value) {
    // The search resumes after the inserted value, so inserted text is not scanned again for the
    // same field.
    for (std::size_t at = text.find(field); at != std::string::npos;
         at = text.find(field, at + value.size()))
      text.replace(at, field.size(), value);
  };
  put("{d}", std::to_string(next.Day()));
  put("{month}", month.empty() ? std::to_string(next.Month()) : month);
  put("{m}", std::to_string(next.Month()));
  put("{y}", std::to_string(next.Year()));
  label->text = text;
}

void WeeklyRewardManager::InitWeeklyRewardSlots() {
  ShowComeBack();
  const std::int32_t day = GameSession::Current().profile().VisitDayIndex;
  const WeeklyReward* week = CurrentWeek();
  if (!week)
    return;
  const bool claimedToday = EventSavingSystem::CheckClaimedRewardToday();
  for (std::size_t i = 0; i < rewardSlots.size(); ++i) {
    WeeklyRewardSlot* slot = rewardSlots[i].Get();
    const Reward* reward = i < week->dailyRewards.size() ? week->dailyRewards[i].get() : nullptr;
    if (!slot || !reward) {
      // The cells from here keep their look.
      Log::Warning("⚠️ Календарь: у дня " + std::to_string(i + 1) +
                   " нет ячейки или награды");
      return;
    }
    slot->SetData(reward->icon, reward->amount, RewardTypeName(reward->type));
    slot->SetDayNumber(static_cast<std::int32_t>(i));
    const auto index = static_cast<std::int32_t>(i);
    // With day 2, cells 0 and 1 are claimed, 2 is today's and the rest normal. Claiming moves the
    // day to 3, so a redraw on the same date leaves cell 3 normal until claimedToday turns false.
    if (index < day)
      slot->SetClaimed();
    else if (index == day && !claimedToday)
      slot->SetToday();
    else
      slot->SetNormal();
  }
}

void WeeklyRewardManager::OnRewardSlotClicked(std::int32_t index) {
  // Compared before the claim, because ClaimDailyReward moves VisitDayIndex on.
  if (index != GameSession::Current().profile().VisitDayIndex)
    return;
  ClaimDailyReward();
  if (index >= 0 && static_cast<std::size_t>(index) < rewardSlots.size()) {
    if (WeeklyRewardSlot* slot = rewardSlots[static_cast<std::size_t>(index)].Get()) {
      slot->SetClaimed();
      slot->SetInteractable(false);
      UiAppear::PopOn(slot->gameObject());
    }
  }
}

void WeeklyRewardManager::ClaimDailyReward() {
  if (EventSavingSystem::CheckClaimedRewardToday()) {
    Log::Info("📛 Награда уже получена сегодня.");
    return;
  }
  const WeeklyReward* week = CurrentWeek();
  if (!week)
    return;
  // Copies, because the edit changes the indexes while the log line still names the claimed day
  // and week.
  const std::int32_t day = GameSession::Current().profile().VisitDayIndex;
  const std::int32_t weekIndex = GameSession::Current().profile().WeeklyRewardIndex;
  const auto& rewards = week->dailyRewards;
  if (day < 0 || static_cast<std::size_t>(day) >= rewards.size()) {
    Log::Warning("❌ Некорректный день: " + std::to_string(day));
    return;
  }
  // The claim and its reward are one edit: one save writes both, so that a game killed at any
  // moment has paid and recorded the day, or neither.
  GameSession::Current().Edit([&](Profile& p) {
    EventSavingSystem::MarkClaimedRewardToday();
    // Index 6 is the seventh day: in a table of 4 weeks, week index 1 goes on to 2 and week index
    // 3 wraps to 0, each starting at day 0.
    if (day == 6) {
      const auto weeks = static_cast<std::int64_t>(
          GameSession::Current().engagement.rewardList->weeklyRewards.size());
      p.WeeklyRewardIndex = weekIndex + 1 >= weeks ? 0 : weekIndex + 1;
      p.VisitDayIndex = 0;
    } else {
      p.VisitDayIndex = day + 1;
    }
    RewardManager::GiveReward(rewards[static_cast<std::size_t>(day)]);
    Log::Info("🎁 Награда за день " + std::to_string(day + 1) + " недели " +
              std::to_string(weekIndex + 1) + " получена");
  });
}

}  // namespace kavo
