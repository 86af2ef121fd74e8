#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

// The day's quests. Other screens advance their progress through the registered manager; when
// none is registered (the quest view was never opened in this run) there is nothing to advance.
class DailyQuestManager : public ComponentT<DailyQuestManager> {
 public:
  // Ids of the quests of each pool, in pool order.
  std::vector<std::string> setQuests;
  std::vector<std::string> levelQuests;
  std::vector<std::string> pieceQuests;
  std::vector<std::string> packsQuests;

  // The registered manager, or null.
  static DailyQuestManager* Instance() { return instance_.Get(); }

  void OnCreate() override;

  // One more completed set / game-pass level gain / placed piece / opened pack for every active
  // quest of that pool: its counter in the preference store goes up by one.
  void UpdateSets();
  void UpdateLevels();
  void UpdatePieces();
  void UpdatePacks();

  static void ResetStaticState() { instance_ = {}; }

 private:
  static void Advance(const std::vector<std::string>& pool);
  static inline Handle<DailyQuestManager> instance_;
};

}  // namespace kavo
