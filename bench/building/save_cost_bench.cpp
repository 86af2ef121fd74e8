// What a save costs the frame: a placed brick's whole main-thread work (its progress save
// included) and a profile change, each beside the floor under any replace-the-file save (the
// same bytes written to a temporary file and renamed, nothing more), as a ratio to that floor.
// Targets on the development machine: 300 µs for a brick, 200 µs for a profile change.
#include <benchmark/benchmark.h>

#include "bench_data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/piece.h"
#include "platform/engine.h"
#include "platform/file_flusher.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/scene_services.h"
#include "profile/event_saving_system.h"

namespace {

using namespace kavo;
using Clock = std::chrono::steady_clock;

double MicrosSince(Clock::time_point start) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Mean microseconds of writing `bytes` to a temporary file and renaming it over a target in
// `folder`.
double WriteAndRenameFloorMicros(const std::string& folder, const std::string& bytes) {
  const std::string target = folder + "/floor.bin";
  const std::string temp = target + ".tmp";
  constexpr int kRounds = 400;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kRounds; ++i) {
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(::write(fd, bytes.data(), bytes.size()));
    ::close(fd);
    ::rename(temp.c_str(), target.c_str());
  }
  return MicrosSince(start) / kRounds;
}

void Report(benchmark::State& state, double totalMicros, double floorMicros, double target) {
  const double mean =
      state.iterations() > 0 ? totalMicros / static_cast<double>(state.iterations()) : 0.0;
  state.counters["mean_us"] = mean;
  state.counters["floor_us"] = floorMicros;
  state.counters["ratio_to_floor"] = floorMicros > 0.0 ? mean / floorMicros : 0.0;
  state.counters["target_us"] = target;
}

// A model of `count` bricks of one shape and colour: every copy fits every brick.
std::shared_ptr<KavoSet> OneShapeModel(int count) {
  auto set = std::make_shared<KavoSet>();
  set->id = 9;
  set->setName = "Bench";
  set->totalPieces = count;
  set->modelPrefab = GameObject::CreateTemplate("Bench");
  auto component = set->modelPrefab->AddComponent<BrickSetArray>();
  component->currentSet = set;
  auto mesh = Mesh::CreateBox({0.8f, 0.3f, 0.4f}, "Brick2x1");
  auto material = std::make_shared<Material>("Red", Shader::Find("Standard"));
  for (int i = 0; i < count; ++i) {
    auto brick = GameObject::Create("brick" + std::to_string(i), set->modelPrefab.Get());
    brick->transform().SetLocalPosition(
        {static_cast<float>(i % 10), 0.3f * static_cast<float>(i / 10), 0.0f});
    brick->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    brick->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  }
  return set;
}

// A piece on the floor that may be placed now.
Piece* PlaceablePiece() {
  const auto& copies = BrickSetArray::BrickArrLocal;
  for (std::size_t i = 0; i < copies.size(); ++i)
    if (GameObject* copy = copies[i].Get(); copy && copy->ActiveInHierarchy())
      if (auto piece = copy->GetComponent<Piece>();
          piece && Piece::IsAliasOfCurrent(BrickSetArray::currentPieceIndex, piece->PieceId))
        return piece.Get();
  return nullptr;
}

// One tap that places a brick, from the release to the copy leaving the floor: the model
// advances, the floor is refilled when it runs low, the next brick is highlighted, the progress
// file is written and renamed into place, the counters are drawn. Frames in between (routines,
// physics) are not counted.
void BM_PlacedBrickMainThread(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  InstallSceneServices(engine.world());
  EventSavingSystem::DeleteAll();
  auto spawn = GameObject::Create("SpawnPoint");
  auto turntable = GameObject::Create("RotationPoint");
  turntable->transform().SetPosition({0, 0, 12});
  auto set = OneShapeModel(400);
  BrickConstructorManager::SelectedSet = set;
  auto object = GameObject::Create("BrickConstructor");
  object->SetActive(false);
  auto controller = object->AddComponent<BrickConstructorManager>();
  controller->SpawnPoint = spawn;
  controller->RotationPoint = turntable;
  object->SetActive(true);
  for (int i = 0; i < 40; ++i)
    engine.RunFrame();
  const std::string progressLine =
      R"({"id":"9","currentPieces":12,"currentTime":95,"bestTime":0,"currentPieceIndex":12,"currentSpawnIndex":20})";
  const double floor = WriteAndRenameFloorMicros(folder.Path(), progressLine);

  double total = 0.0;
  for (auto _ : state) {
    if (BrickSetArray::currentPieceIndex + 1 >= static_cast<int>(BrickSetArray::BrickArr.size()))
      controller->ResetSet();
    engine.RunFrame();
    Piece* piece = PlaceablePiece();
    for (int wait = 0; !piece && wait < 60; ++wait) {
      engine.RunFrame();
      piece = PlaceablePiece();
    }
    if (!piece) {
      state.SkipWithError("no piece to place");
      break;
    }
    piece->pointerDownPos = glm::vec3(Input::PointerPosition(), 0.0f);
    piece->isDragging = false;
    const Clock::time_point start = Clock::now();
    piece->ActivatePiece();
    const double micros = MicrosSince(start);
    total += micros;
    state.SetIterationTime(micros / 1e6);
  }
  FileFlusher::Wait();
  Report(state, total, floor, 300.0);
  BrickConstructorManager::ResetStaticState();
  Piece::pieceCamera = {};
}
BENCHMARK(BM_PlacedBrickMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One coin change with its profile save, as after a reward or a purchase: a profile with a
// day's quests.
void BM_ProfileChangeSave(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  EventSavingSystem::DeleteAll();
  EventSavingSystem::ActiveDailyQuestIds = {"set_1", "pieces_50", "packs_2"};
  EventSavingSystem::CompletedActiveQuestIds = {"set_1"};
  EventSavingSystem::CompletedUniqueQuestIds = {"unique_first_set"};
  EventSavingSystem::LastQuestGenerationDate = "2024-05-01";
  EventSavingSystem::SaveAll();
  std::vector<std::uint8_t> bytes;
  Files::ReadAllBytes(EventSavingSystem::SavePath(), bytes);
  const double floor =
      WriteAndRenameFloorMicros(folder.Path(), std::string(bytes.begin(), bytes.end()));

  double total = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    benchmark::DoNotOptimize(EventSavingSystem::UpdateCoins(1));
    const double micros = MicrosSince(start);
    total += micros;
    state.SetIterationTime(micros / 1e6);
  }
  FileFlusher::Wait();
  Report(state, total, floor, 200.0);
  EventSavingSystem::ResetStaticState();
}
BENCHMARK(BM_ProfileChangeSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
