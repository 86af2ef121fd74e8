#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "engagement/daily_quest_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/styled_text.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

struct QuestScene {
  BenchDataFolder folder;
  std::unique_ptr<Engine> engine;
  Handle<DailyQuestManager> manager;

  explicit QuestScene(int piecePool) {
    engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
    SceneManager::Register(0, [] {});
    engine->Start(0);
    EventSavingSystem::DeleteAll();
    auto object = GameObject::Create("Quests");
    manager = object->AddComponent<DailyQuestManager>();
    manager->slotContainer = GameObject::Create("Rows", object.Get());
    for (int i = 0; i < piecePool; ++i) {
      auto root = GameObject::CreateTemplate("piece" + std::to_string(i));
      auto slot = root->AddComponent<QuestSlot>();
      slot->id = "piece" + std::to_string(i);
      slot->targetValue = 1000000;
      slot->progressText = GameObject::Create("Progress", root.Get())->AddComponent<StyledText>();
      manager->pieceQuests.push_back(slot);
    }
    engine->RunFrame();
  }
  ~QuestScene() { engine.reset(); }
};

// What one placed piece costs the quests: five active piece quests (of a pool of 20), each
// counter read and written in the preference store and its row redrawn.
void BM_QuestProgressPerPlacedPiece(benchmark::State& state) {
  QuestScene scene(20);
  for (auto _ : state)
    scene.manager->UpdatePieces();
}
BENCHMARK(BM_QuestProgressPerPlacedPiece)->Unit(benchmark::kMicrosecond);

// Drawing a new day of five quests from a pool of 20 and cloning their rows (the menu's start
// on a new day); the old rows go at the end of the frame.
void BM_NewDayOfQuests(benchmark::State& state) {
  QuestScene scene(20);
  for (auto _ : state) {
    GameSession::Current().Edit([](Profile& p) { p.LastQuestGenerationDate.clear(); });
    scene.manager->GenerateOrRestoreQuests();
    state.PauseTiming();
    scene.engine->RunFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewDayOfQuests)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavo
