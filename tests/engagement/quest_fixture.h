#pragma once

#include <string>
#include <vector>

#include "engagement_fixture.h"
#include "platform/preference_store.h"
#include "profile/session_profile.h"

namespace kavo::testing {

// A quest list in the menu: a manager with its row container and pools of quest templates,
// each template a row with a background, three labels, a reward icon and a claim button.
class QuestTest : public EngagementTest {
 protected:
  static Handle<QuestSlot> Quest(const std::string& id, int target, bool unique = false,
                                 int coins = 10) {
    auto root = GameObject::CreateTemplate(id);
    auto slot = root->AddComponent<QuestSlot>();
    slot->id = id;
    slot->targetValue = target;
    slot->isUnique = unique;
    slot->reward = Coins(coins);
    for (int i = 0; i < 6; ++i)
      slot->titleVariations[static_cast<std::size_t>(i)] = id + "#" + std::to_string(i);
    slot->background = root->AddComponent<Image>();
    slot->titleText = GameObject::Create("Title", root.Get())->AddComponent<StyledText>();
    slot->progressText = GameObject::Create("Progress", root.Get())->AddComponent<StyledText>();
    slot->rewardIcon = GameObject::Create("Icon", root.Get())->AddComponent<Image>();
    slot->rewardCountText = GameObject::Create("Count", root.Get())->AddComponent<StyledText>();
    slot->claimButton = GameObject::Create("Claim", root.Get())->AddComponent<Button>();
    return slot;
  }
  static std::vector<Handle<QuestSlot>> Pool(const std::string& prefix, int count, int target,
                                             bool unique = false) {
    std::vector<Handle<QuestSlot>> pool;
    for (int i = 0; i < count; ++i)
      pool.push_back(Quest(prefix + std::to_string(i), target, unique));
    return pool;
  }

  // A menu with the quest list; its first frame generates or restores the day.
  Handle<DailyQuestManager> OpenMenu() {
    auto object = GameObject::Create("DailyQuests");
    auto container = GameObject::Create("Rows", object.Get());
    auto manager = object->AddComponent<DailyQuestManager>();
    manager->slotContainer = container;
    manager->setQuests = setQuests;
    manager->levelQuests = levelQuests;
    manager->pieceQuests = pieceQuests;
    manager->packsQuests = packsQuests;
    manager->specialQuests = specialQuests;
    RunFrames(1);
    return manager;
  }
  // The scene goes, as when the build scene is loaded; what the manager made goes with it.
  void CloseMenu(Handle<DailyQuestManager>& manager) {
    GameObject::Destroy(&manager->gameObject());
    RunFrames(1);
  }

  static QuestSlot* Row(const std::string& id) {
    for (auto& h : GameSession::Current().activeSlots)
      if (h && h->id == id)
        return h.Get();
    return nullptr;
  }
  static const std::vector<std::string>& Active() { return SessionProfile().ActiveDailyQuestIds; }

  std::vector<Handle<QuestSlot>> setQuests, levelQuests, pieceQuests, packsQuests, specialQuests;
};

}  // namespace kavo::testing
