/*
 * Picks the day's quests, shows them as rows and counts their progress. The id list in the profile
 * ties this together: a new day rewrites it, the rows are cloned from the templates it names, and
 * the pool counters advance only for ids it holds. Counters live in the preference store under the
 * quest id, which lets counting go on without rows. The session holds the registered manager, the
 * copy that replaces it once it is destroyed, and the handles of the current rows.
 */
#include "engagement/daily_quest_manager.h"

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// True when the stored generation date is today or later (the clock was set back): the list
// and its counters stay as they are. An empty or unreadable date means no list yet.
bool GeneratedForToday(const std::string& lastGeneration, const DateTime& now) {
  DateTime last;
  if (!ParseDate(lastGeneration, last))
    return false;
  // A list stored on the 12th is kept on the 12th and, at -1 days, on the 11th; on the 13th the
  // result is 1 and a new one is drawn.
  return WholeDaysBetween(last, now) <= 0;
}

}  // namespace

DailyQuestManager* DailyQuestManager::Instance() {
  GameSession& session = GameSession::Current();
  if (DailyQuestManager* live = session.engagement.dailyQuestManager.Get())
    return live;
  // Reached only when no registered manager is alive; without a carried copy the result is null,
  // so callers have to check it.
  return static_cast<DailyQuestManager*>(session.carriedQuestManager.get());
}

void DailyQuestManager::OnCreate() {
  Handle<DailyQuestManager>& live = GameSession::Current().engagement.dailyQuestManager;
  // A second manager removes its own object and leaves the registration alone. Its OnDestroy then
  // fails the identity check, so it cannot replace the carried copy either.
  if (live && live.Get() != this) {
    GameObject::Destroy(&gameObject());
    return;
  }
  live = Handle<DailyQuestManager>(this);
  // The new manager takes over from the copy left by the previous one.
  GameSession::Current().carriedQuestManager.reset();
}

void DailyQuestManager::OnDestroy() {
  // The build scene and the packs still count after the menu is unloaded: a copy without an
  // object keeps the pools (the templates live on) and works on the preference store.
  if (GameSession::Current().engagement.dailyQuestManager.Get() == this)
    GameSession::Current().carriedQuestManager = std::make_shared<DailyQuestManager>(*this);
}

void DailyQuestManager::GenerateOrRestoreQuests() {
  const DateTime now = Clock::Now();
  const std::string today = FormatDate(now);
  const std::string& generated = GameSession::Current().profile().LastQuestGenerationDate;
  if (GeneratedForToday(generated, now)) {
    if (generated == today)
      Log::Info("Daily quests already generated today.");
    else
      Log::Warning("⚠️ Квесты созданы " + generated + ", позже сегодняшнего " +
                   today + ": список дня сохранён");
    GenerateQuestSlots();
    return;
  }
  // The day's list, its date and the cleared claims are saved together.
  GameSession::Current().Edit([&](Profile& p) {
    p.LastQuestGenerationDate = today;
    auto& active = p.ActiveDailyQuestIds;
    active.clear();
    for (const auto* pool : {&setQuests, &levelQuests, &specialQuests, &packsQuests, &pieceQuests})
      AddUniqueQuests(p, *pool);
    // Unique quests take their places first: two unfinished ones leave three to draw.
    int needed = kDailyQuestCount - static_cast<int>(active.size());
    std::vector<QuestSlot*> candidates;
    for (const auto* pool :
         {&setQuests, &levelQuests, &specialQuests, &packsQuests, &pieceQuests}) {
      auto part = GetNonUniqueQuests(*pool);
      candidates.insert(candidates.end(), part.begin(), part.end());
    }
    Shuffle(candidates);
    for (QuestSlot* candidate : candidates) {
      // An id can sit in more than one pool or already be on the list; skipping it here does not
      // use up one of the needed places.
      if (Contains(active, candidate->id))
        continue;
      active.push_back(candidate->id);
      // Only drawn quests restart at zero. Unique quests added above keep their counter, so
      // progress on an unfinished one carries over from day to day.
      PreferenceStore::SetInt(candidate->id, 0);
      if (--needed <= 0)
        break;
    }
    // A quest drawn on two days running would otherwise still be listed as claimed from the day
    // before.
    p.CompletedActiveQuestIds.clear();
  });
  // Has to follow the edit, because the rows are built from the ids it has just stored.
  GenerateQuestSlots();
}

void DailyQuestManager::AddUniqueQuests(Profile& profile,
                                        const std::vector<Handle<QuestSlot>>& quests) {
  for (const auto& handle : quests) {
    const QuestSlot* quest = handle.Get();
    // An unfinished unique quest returns with every new list until its id is among the completed
    // ones.
    if (quest && quest->isUnique && !Contains(profile.CompletedUniqueQuestIds, quest->id))
      profile.ActiveDailyQuestIds.push_back(quest->id);
  }
}

std::vector<QuestSlot*> DailyQuestManager::GetNonUniqueQuests(
    const std::vector<Handle<QuestSlot>>& quests) {
  // The pointers lead to the templates themselves and are not owned, so the result is meant for
  // immediate use.
  std::vector<QuestSlot*> result;
  for (const auto& handle : quests)
    if (QuestSlot* quest = handle.Get(); quest && !quest->isUnique)
      result.push_back(quest);
  return result;
}

// The first match in pool order wins, so an id present in both the set and the pack pool resolves
// to the set template.
QuestSlot* DailyQuestManager::FindQuestPrefabById(const std::string& id) const {
  for (const auto* pool : {&setQuests, &levelQuests, &specialQuests, &pieceQuests, &packsQuests})
    for (const auto& handle : *pool)
      if (QuestSlot* quest = handle.Get(); quest && quest->id == id)
        return quest;
  return nullptr;
}

void DailyQuestManager::GenerateQuestSlots() {
  GameObject* container = slotContainer.Get();
  if (container)
    for (int i = 0; i < container->ChildCount(); ++i)
      GameObject::Destroy(container->Child(i));
  // Cleared even without a container, so that no handles to earlier rows stay behind in the
  // session.
  GameSession::Current().activeSlots.clear();
  if (!container) {
    // The manager that carries on after the menu has no rows to show.
    if (GameSession::Current().engagement.dailyQuestManager.Get() == this)
      Log::Warning("⚠️ Нет контейнера для строк квестов");
    return;
  }
  for (const std::string& id : GameSession::Current().profile().ActiveDailyQuestIds) {
    QuestSlot* prefab = FindQuestPrefabById(id);
    // A stored id whose template no longer exists gets no row, but it stays in the profile's list.
    if (!prefab)
      continue;
    Handle<GameObject> row = GameObject::Clone(prefab->gameObject(), container, false);
    if (!row)
      continue;
    Handle<QuestSlot> slot = row->GetComponent<QuestSlot>();
    if (!slot)
      continue;
    GameSession::Current().activeSlots.push_back(slot);
    // Shows the stored counter at once, which matters when the same day's list is restored with
    // progress already made.
    slot->UpdateProgress();
  }
}

QuestSlot* DailyQuestManager::FindActiveSlot(const std::string& id) {
  // Handles may outlive their rows, so each is resolved before its id is compared.
  for (const auto& handle : GameSession::Current().activeSlots)
    if (QuestSlot* slot = handle.Get(); slot && slot->id == id)
      return slot;
  return nullptr;
}

// Adds one to each quest of the pool that is on today's list. The counter is written whether or
// not a row exists; a row, if there is one, is refreshed afterwards so that it can read the new
// value.
void DailyQuestManager::Advance(const std::vector<Handle<QuestSlot>>& pool) {
  const auto& active = GameSession::Current().profile().ActiveDailyQuestIds;
  for (const auto& handle : pool) {
    const QuestSlot* quest = handle.Get();
    if (!quest || !Contains(active, quest->id))
      continue;
    const int count = PreferenceStore::GetInt(quest->id, 0);
    // At the largest int the counter stays put, since adding one more would be signed overflow.
    if (count < std::numeric_limits<int>::max())
      PreferenceStore::SetInt(quest->id, count + 1);
    if (QuestSlot* row = FindActiveSlot(quest->id))
      row->UpdateProgress();
  }
}

void DailyQuestManager::UpdateSets() {
  Advance(setQuests);
}

void DailyQuestManager::UpdatePieces() {
  Advance(pieceQuests);
}

void DailyQuestManager::UpdatePacks() {
  Advance(packsQuests);
}

void DailyQuestManager::UpdateLevels() {
  Advance(levelQuests);
}

void DailyQuestManager::UpdateSpecial(const std::string& questId) {
  QuestSlot* row = FindActiveSlot(questId);
  if (!row)
    return;
  // Storing 1 instead of adding one means a repeated call leaves the same value.
  PreferenceStore::SetInt(questId, 1);
  row->UpdateProgress();
}

}  // namespace kavo
