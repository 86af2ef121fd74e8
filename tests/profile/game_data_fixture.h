#pragma once

#include <memory>
#include <string>

#include "building/brick_catalog.h"
#include "building/brick_set_array.h"
#include "building/kavo_set.h"
#include "engagement/daily_quest_manager.h"
#include "engine_fixture.h"
#include "platform/application.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/pending_saves.h"
#include "platform/preference_store.h"
#include "platform/temp_folder.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo::testing {

// A running headless engine with the game's data folder and preference store in a fresh
// temporary folder, and the profile, catalog and build state as at the start of a run.
class GameDataTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetSaves();
    Application::SetPersistentDataPath(folder_.Path());
    PreferenceStore::Open(folder_.Path());
  }
  void TearDown() override {
    Files::SetWriteFaultForTests({});
    Files::ClearFaultsForTests();
    PreferenceStore::Close();
    ResetSaves();
    EngineTest::TearDown();
  }
  // No failed save, planned fault or flush is carried from one test to the next.
  static void ResetSaves() {
    Files::ClearFaultsForTests();
    FileFlusher::ResetForTests();
    PendingSaves::ResetForTests();
  }

  static std::shared_ptr<KavoSet> MakeSet(int id, const std::string& name) {
    auto set = std::make_shared<KavoSet>();
    set->id = id;
    set->setName = name;
    return set;
  }
  // A set whose model template is a root with a BrickSetArray and no bricks.
  static std::shared_ptr<KavoSet> MakeSetWithModel(int id, const std::string& name) {
    auto set = MakeSet(id, name);
    set->modelPrefab = GameObject::CreateTemplate(name);
    auto component = set->modelPrefab->AddComponent<BrickSetArray>();
    component->currentSet = set;
    return set;
  }

  // A quest template of the given id (its counter is the preference under that id).
  static Handle<QuestSlot> QuestTemplate(const std::string& id) {
    auto slot = GameObject::CreateTemplate(id)->AddComponent<QuestSlot>();
    slot->id = id;
    return slot;
  }

  std::string ProgressFile(int id) const {
    return folder_.File("BrickSaves/" + std::to_string(id) + ".json");
  }
  std::string ReadText(const std::string& path) const {
    std::string text;
    Files::ReadAllText(path, text);
    return text;
  }

  TempFolder folder_;
};

}  // namespace kavo::testing
