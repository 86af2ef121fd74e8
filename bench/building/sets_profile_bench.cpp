#include <benchmark/benchmark.h>

#include "bench_data_folder.h"
#include "save_floor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace {

using namespace kavo;

// Ordering and working copies of a 2,000-brick model: the first frame of a freshly cloned
// model. Each brick has one child stud, as most bricks in the content do.
void BM_ModelFirstFrame2000Bricks(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  EventSavingSystem::DeleteAll();

  auto set = std::make_shared<KavoSet>();
  set->id = 1;
  set->setName = "Bench";
  set->modelPrefab = GameObject::CreateTemplate("Bench");
  auto component = set->modelPrefab->AddComponent<BrickSetArray>();
  component->currentSet = set;
  for (int i = 0; i < 2000; ++i) {
    auto brick = GameObject::Create("brick" + std::to_string(i), set->modelPrefab.Get());
    brick->transform().SetLocalPosition({static_cast<float>(i % 20),
                                         static_cast<float>((i * 7) % 50) * 0.2f,
                                         static_cast<float>(i / 100)});
    GameObject::Create("stud", brick.Get())->transform().SetLocalPosition({0, 0.2f, 0});
  }
  for (int i = 0; i < 4; ++i)
    component->FirstBrick.emplace_back(set->modelPrefab->Child(i * 500));
  component->LastBrick.emplace_back(set->modelPrefab->Child(1999));

  for (auto _ : state) {
    state.PauseTiming();
    auto clone = GameObject::Clone(*set->modelPrefab);
    state.ResumeTiming();
    engine.RunFrame();  // first-frame hook: order and copies
    state.PauseTiming();
    benchmark::DoNotOptimize(GameSession::Current().build.BrickArrLocal.size());
    GameObject::Destroy(clone.Get());
    engine.RunFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ModelFirstFrame2000Bricks)->Unit(benchmark::kMillisecond);

// One progress save, as after every placed brick.
void BM_ProgressSave(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  auto set = std::make_shared<KavoSet>();
  set->id = 7;
  set->setName = "Bench";
  set->currentTime = 95;
  int i = 0;
  for (auto _ : state) {
    ++i;
    BrickProgressManager::Save(set, i, i + 8);
  }
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMicrosecond);

const char kProgressLine[] =
    R"({"id":"7","currentPieces":12,"currentTime":95,"bestTime":0,"currentPieceIndex":12,"currentSpawnIndex":20})";

// The same bytes written to a temporary file and renamed over the target, without flushing
// to disk: the floor under any replace-the-file save.
void BM_RawWriteAndRename(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string target = folder.Path() + "/7.json";
  const std::string temp = target + ".tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, kProgressLine, sizeof kProgressLine - 1));
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
  }
}
BENCHMARK(BM_RawWriteAndRename)->Unit(benchmark::kMicrosecond);

// The same bytes through the engine's atomic write (flushes the file and the folder).
void BM_AtomicWriteSameBytes(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string target = folder.Path() + "/7.json";
  for (auto _ : state)
    benchmark::DoNotOptimize(Files::WriteAllText(target, kProgressLine));
}
BENCHMARK(BM_AtomicWriteSameBytes)->Unit(benchmark::kMicrosecond);

// A running game (its world holds the session) whose profile has a day's quests.
struct GameWithADaysQuests {
  GameWithADaysQuests() {
    SceneManager::Register(0, [] {});
    engine.Start(0);
    EventSavingSystem::DeleteAll();
    GameSession::Current().Edit([](Profile& p) {
      p.ActiveDailyQuestIds = {"set_1", "pieces_50", "packs_2"};
      p.CompletedActiveQuestIds = {"set_1"};
      p.CompletedUniqueQuestIds = {"unique_first_set"};
      p.LastQuestGenerationDate = "2024-05-01";
    });
  }
  Engine engine{std::make_unique<HeadlessBackend>(1.0 / 60.0)};
};

// One profile save, as after every coin, pack or piece change: a profile with a day's quests.

void BM_ProfileSave(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  GameWithADaysQuests game;
  for (auto _ : state)
    EventSavingSystem::SaveAll();
}
BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond);

// One coin change with its profile save, as after a reward or a purchase: a profile with a
// day's quests.
void BM_ProfileChangeSave(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  GameWithADaysQuests game;
  std::vector<std::uint8_t> bytes;
  Files::ReadAllBytes(EventSavingSystem::SavePath(), bytes);
  const double floor =
      WriteAndRenameFloorMicros(folder.Path(), std::string(bytes.begin(), bytes.end()));

  double total = 0.0;
  for (auto _ : state) {
    const BenchClock::time_point start = BenchClock::now();
    benchmark::DoNotOptimize(EventSavingSystem::UpdateCoins(1));
    const double micros = MicrosSince(start);
    total += micros;
    state.SetIterationTime(micros / 1e6);
  }
  FileFlusher::Wait();
  ReportAgainstFloor(state, total, floor, 200.0);  // target: 0.2 ms
}
BENCHMARK(BM_ProfileChangeSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
