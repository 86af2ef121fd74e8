#include <benchmark/benchmark.h>

#include "bench_data_folder.h"
#include "profile/game_session.h"
#include "save_floor.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "building/piece.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/file_flusher.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/scene_services.h"
#include "profile/event_saving_system.h"

namespace {

using namespace kavo;

// A model of `count` bricks drawn from `shapes` box sizes in `colours` materials, every brick a
// mesh and a material on its own object, as the content authors them.
std::shared_ptr<KavoSet> MakeModel(int count, int shapes, int colours) {
  auto set = std::make_shared<KavoSet>();
  set->id = 1;
  set->setName = "Bench";
  set->modelPrefab = GameObject::CreateTemplate("Bench");
  auto component = set->modelPrefab->AddComponent<BrickSetArray>();
  component->currentSet = set;
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (int s = 0; s < shapes; ++s)
    meshes.push_back(Mesh::CreateBox(
        {0.4f * static_cast<float>(1 + s % 4), 0.2f * static_cast<float>(1 + s / 4 % 3),
         0.4f * static_cast<float>(1 + s / 12 % 4)},
        "Shape" + std::to_string(s)));
  std::vector<std::shared_ptr<Material>> materials;
  for (int c = 0; c < colours; ++c)
    materials.push_back(
        std::make_shared<Material>("Colour" + std::to_string(c), Shader::Find("Standard")));
  for (int i = 0; i < count; ++i) {
    auto brick = GameObject::Create("brick" + std::to_string(i), set->modelPrefab.Get());
    brick->transform().SetLocalPosition({static_cast<float>(i % 20),
                                         static_cast<float>((i * 7) % 50) * 0.2f,
                                         static_cast<float>(i / 100)});
    brick->AddComponent<MeshFilter>()->SetSharedMesh(meshes[static_cast<std::size_t>(i % shapes)]);
    brick->AddComponent<MeshRenderer>()->SetSharedMaterial(
        materials[static_cast<std::size_t>(i / shapes % colours)]);
  }
  return set;
}

// The model's whole first frame for 2,000 bricks: building order, working copies and alias
// groups (40 shapes in 12 colours: 480 groups).
void BM_ModelFirstFrameWithAliasGroups2000(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  auto set = MakeModel(2000, 40, 12);
  for (auto _ : state) {
    state.PauseTiming();
    auto clone = GameObject::Clone(*set->modelPrefab);
    state.ResumeTiming();
    engine.RunFrame();
    state.PauseTiming();
    benchmark::DoNotOptimize(GameSession::Current().build.BrickAliasGroups.size());
    GameObject::Destroy(clone.Get());
    engine.RunFrame();
    state.ResumeTiming();
  }
  state.counters["groups"] = 480;
}
BENCHMARK(BM_ModelFirstFrameWithAliasGroups2000)->Unit(benchmark::kMillisecond);

// How the first frame grows with the model: 2,000, 5,000 and 10,000 bricks of only 4 shapes in
// 3 colours, so that every group is large (the worst case for the alias groups).
void BM_ModelFirstFrameFewShapes(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  auto set = MakeModel(static_cast<int>(state.range(0)), 4, 3);
  for (auto _ : state) {
    state.PauseTiming();
    auto clone = GameObject::Clone(*set->modelPrefab);
    state.ResumeTiming();
    engine.RunFrame();
    state.PauseTiming();
    benchmark::DoNotOptimize(GameSession::Current().build.BrickAliasGroups.size());
    GameObject::Destroy(clone.Get());
    engine.RunFrame();
    state.ResumeTiming();
  }
  state.counters["bricks"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ModelFirstFrameFewShapes)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// The alias groups alone over the same 2,000 bricks.
void BM_BuildAliasGroups2000(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  auto set = MakeModel(2000, 40, 12);
  auto clone = GameObject::Clone(*set->modelPrefab);
  engine.RunFrame();
  for (auto _ : state) {
    BrickSetArray::BuildAliasGroups();
    benchmark::DoNotOptimize(GameSession::Current().build.BrickAliasGroups.size());
  }
}
BENCHMARK(BM_BuildAliasGroups2000)->Unit(benchmark::kMillisecond);

// One frame of the build scene with 15 pieces lying on the floor inside the walls (headless:
// hooks, routines, physics and pointer dispatch; nothing is drawn).
void BM_BuildSceneFrame15Pieces(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Random::Seed(7);
  Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
  SceneManager::Register(0, [] {});
  engine.Start(0);
  InstallSceneServices(engine.world());
  auto camera = GameObject::Create("PieceCamera");
  camera->SetTag("PieceCamera");
  camera->transform().SetPosition({0, 9, -7});
  camera->transform().LookAt({0, 0, 0});
  camera->AddComponent<Camera>();
  auto floor = GameObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
  for (int side = 0; side < 4; ++side) {
    auto wall = GameObject::Create("Wall");
    wall->SetTag("Wall");
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    wall->transform().SetPosition(side < 2 ? glm::vec3(4.25f * sign, 1, 0)
                                           : glm::vec3(0, 1, 4.25f * sign));
    wall->AddComponent<BoxCollider>()->SetSize(side < 2 ? glm::vec3(0.5f, 2, 9)
                                                        : glm::vec3(9, 2, 0.5f));
  }
  auto spawn = GameObject::Create("SpawnPoint");
  auto turntable = GameObject::Create("RotationPoint");
  turntable->transform().SetPosition({0, 0, 12});

  auto set = MakeModel(40, 6, 3);
  GameSession::Current().build.SelectedSet = set;
  auto object = GameObject::Create("BrickConstructor");
  object->SetActive(false);
  auto controller = object->AddComponent<BrickConstructorManager>();
  controller->spawnBatchSize = 15;
  controller->SpawnPoint = spawn;
  controller->RotationPoint = turntable;
  object->SetActive(true);
  for (int i = 0; i < 120; ++i)  // the batch lands and the pieces come to rest
    engine.RunFrame();
  int onFloor = BrickConstructorManager::CountRemainingBricks();
  for (auto _ : state)
    engine.RunFrame();
  state.counters["pieces"] = onFloor;
}
BENCHMARK(BM_BuildSceneFrame15Pieces)->Unit(benchmark::kMicrosecond);

// A piece on the floor that may be placed now.
Piece* PlaceablePiece() {
  const auto& copies = GameSession::Current().build.BrickArrLocal;
  for (std::size_t i = 0; i < copies.size(); ++i)
    if (GameObject* copy = copies[i].Get(); copy && copy->ActiveInHierarchy())
      if (auto piece = copy->GetComponent<Piece>();
          piece &&
          Piece::IsAliasOfCurrent(GameSession::Current().build.currentPieceIndex, piece->PieceId))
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
  auto set = MakeModel(400, 1, 1);  // every copy fits every brick
  GameSession::Current().build.SelectedSet = set;
  auto object = GameObject::Create("BrickConstructor");
  object->SetActive(false);
  auto controller = object->AddComponent<BrickConstructorManager>();
  controller->SpawnPoint = spawn;
  controller->RotationPoint = turntable;
  object->SetActive(true);
  for (int i = 0; i < 40; ++i)
    engine.RunFrame();
  const std::string progressLine =
      R"({"id":"1","currentPieces":12,"currentTime":95,"bestTime":0,"currentPieceIndex":12,"currentSpawnIndex":20})";
  const double floor = WriteAndRenameFloorMicros(folder.Path(), progressLine);

  double total = 0.0;
  for (auto _ : state) {
    if (GameSession::Current().build.currentPieceIndex + 1 >=
        static_cast<int>(GameSession::Current().build.BrickArr.size()))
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
    const BenchClock::time_point start = BenchClock::now();
    piece->ActivatePiece();
    const double micros = MicrosSince(start);
    total += micros;
    state.SetIterationTime(micros / 1e6);
  }
  FileFlusher::Wait();
  ReportAgainstFloor(state, total, floor, 300.0);  // target: 0.3 ms
}
BENCHMARK(BM_PlacedBrickMainThread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
