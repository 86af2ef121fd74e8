#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engagement/quest_slot.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/random.h"
#include "profile/profile.h"

namespace kavo {

// The day's quests. Before its first frame the manager draws the day's five quests (unique
// quests first, then a random draw from the other quests of all pools) or, on the same day,
// restores them from the profile, and clones their templates as rows into the quest list.
// Other screens advance the progress through the registered manager.
//
// The manager lives in the menu; once the menu is gone, the registered manager carries on
// without its object (same pools, no rows), so building a set still counts.
class DailyQuestManager : public ComponentT<DailyQuestManager> {
 public:
  static constexpr int kDailyQuestCount = 5;

  // Parent of the rows shown in the view.
  Handle<GameObject> slotContainer;
  // Objects that the extra buttons of unique quests open, by index.
  std::vector<Handle<GameObject>> uniqueObjects;
  // Quest templates by what counts them: completed sets, game-pass level gains, placed pieces,
  // opened packs, and special quests completed by a direct call with their id.
  std::vector<Handle<QuestSlot>> setQuests;
  std::vector<Handle<QuestSlot>> levelQuests;
  std::vector<Handle<QuestSlot>> pieceQuests;
  std::vector<Handle<QuestSlot>> packsQuests;
  std::vector<Handle<QuestSlot>> specialQuests;

  // The rows shown now, in the order of the day's ids, are the session's `activeSlots`.

  // The registered manager (or what carries on after the menu is gone), or null when no
  // manager was created in this run.
  static DailyQuestManager* Instance();

  void OnCreate() override;
  void OnFirstFrame() override { GenerateOrRestoreQuests(); }
  void OnDestroy() override;

  // A new day (today after the last generation) draws a new list; otherwise the stored one is
  // shown again with its counters.
  void GenerateOrRestoreQuests();
  // Rebuilds the rows from the day's ids.
  void GenerateQuestSlots();

  // One more completed set / placed piece / opened pack / game-pass level gain for every
  // active quest of that pool: its counter goes up by one.
  void UpdateSets();
  void UpdatePieces();
  void UpdatePacks();
  void UpdateLevels();
  // Completes an active special quest: its counter becomes exactly 1.
  void UpdateSpecial(const std::string& questId);

  // In-place shuffle from the end: one random index in [0, n) per step, count − 1 draws.
  template <class T>
  static void Shuffle(std::vector<T>& list);

 private:
  void AddUniqueQuests(Profile& profile, const std::vector<Handle<QuestSlot>>& quests);
  static std::vector<QuestSlot*> GetNonUniqueQuests(const std::vector<Handle<QuestSlot>>& quests);
  QuestSlot* FindQuestPrefabById(const std::string& id) const;
  void Advance(const std::vector<Handle<QuestSlot>>& pool);
  static QuestSlot* FindActiveSlot(const std::string& id);
};

template <class T>
void DailyQuestManager::Shuffle(std::vector<T>& list) {
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = Random::Range(0, n);
    --n;
    std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

}  // namespace kavo
