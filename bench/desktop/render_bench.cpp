// Frame time of the window renderer (run it under a display, e.g. a virtual one with software
// OpenGL): the build scene mid-build with pieces on the floor, a completed 2,000-brick model
// turning, the Castle from the catalog finished and turning, and a brick placed with the Castle
// open. Reports draw calls and triangles per frame (all passes, and the scene's own meshes).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>

#include "backend_factory.h"
#include "bench_data_folder.h"
#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "building/brick_progress_manager.h"
#include "building/brick_set_array.h"
#include "content/brick_mesh_generator.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "game_services.h"
#include "platform/application.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"
#include "profile/game_session.h"
#if __has_include("platform/render/render_stats.h")
#include "platform/render/mesh_merge_group.h"
#include "platform/render/render_stats.h"
#define KAVO_RENDER_STATS 1
#endif

namespace kavo {
namespace {

struct Window {
  // A fresh data folder each time: progress a run before left (a finished tower, a Castle half
  // built) does not change what the next one measures.
  std::unique_ptr<BenchDataFolder> data;
  std::unique_ptr<Engine> engine;
  DesktopBackend* desktop = nullptr;
  GlSceneRenderer* scene = nullptr;
};

Window Open() {
  Window w;
  w.data = std::make_unique<BenchDataFolder>();
  Random::Seed(3);
  DesktopOptions options;
  options.vsync = false;
  options.fixedFrameSeconds = 1.0 / 60.0;
  auto backend = std::make_unique<DesktopBackend>(options);
  w.desktop = backend.get();
  auto scene = std::make_unique<GlSceneRenderer>();
  w.scene = scene.get();
  // What drawing costs: a frame the scene pass copies back from its kept picture is not one.
  scene->SetSceneCache(false);
  backend->AddPass(std::move(scene));
  w.engine = std::make_unique<Engine>(std::move(backend));
  LaunchOptions launch;
  InstallGameServices(w.engine->world(), w.engine->backend(), launch);
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  return w;
}

// Triangles of the meshes the cameras list (the scene pass draws them once, the shadow pass the
// solid ones again), counted from the render lists, so the figure means the same whatever the
// renderer does with them.
// CPU time of the whole process so far, every thread counted: the software renderer draws on
// threads of its own, and on a busy machine their work says more than the wall clock.
double ProcessCpuMs() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0)
    return 0.0;
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Counts the CPU time of every thread over the timed loop, per frame.
class CpuClock {
 public:
  CpuClock() : start_(ProcessCpuMs()) {}
  void Report(benchmark::State& state) const {
    if (state.iterations() > 0)
      state.counters["all_threads_cpu_ms"] =
          (ProcessCpuMs() - start_) / static_cast<double>(state.iterations());
  }

 private:
  double start_;
};

double ListedTriangles() {
  double triangles = 0.0;
  for (Camera* camera : Camera::AllEnabled())
    if (camera)
      for (const MeshDrawItem& item : RenderList::Build(*camera).meshes)
        if (item.mesh)
          triangles += static_cast<double>(item.mesh->IndexCount(item.subMesh) / 3);
  return triangles;
}

void Count(benchmark::State& state, Window& w) {
  state.counters["draw_calls"] = w.scene->LastStats().drawCalls;
  state.counters["instances"] = w.scene->LastStats().instances;
  state.counters["scene_triangles"] = ListedTriangles();
#ifdef KAVO_RENDER_STATS
  const RenderStats& passes = RenderStats::Last();
  state.counters["triangles"] = static_cast<double>(passes.Total().triangles);
  state.counters["shadow_triangles"] = static_cast<double>(passes.shadow.triangles);
  state.counters["shadow_draws"] = passes.shadow.drawCalls;
  state.counters["opaque_triangles"] = static_cast<double>(passes.opaque.triangles);
  state.counters["opaque_draws"] = passes.opaque.drawCalls;
#endif
}

void Frames(benchmark::State& state, Window& w) {
  const CpuClock cpu;
  for (auto _ : state) {
    w.engine->RunFrame();
    glFinish();
  }
  cpu.Report(state);
  Count(state, w);
}

void BM_BuildSceneMidBuild(benchmark::State& state) {
  Window w = Open();
  if (!w.engine->Start(0)) {
    state.SkipWithError("no window");
    return;
  }
  GameSession::Current().build.SelectedSet = BrickCatalog::GetById(1);
  SceneManager::LoadScene(1);
  for (int i = 0; i < 60; ++i)
    w.engine->RunFrame();  // the first batch lands
  int onFloor = 0;
  for (auto& copy : GameSession::Current().build.BrickArrLocal)
    if (copy && copy->ActiveInHierarchy())
      ++onFloor;
  state.counters["pieces_on_floor"] = onFloor;
  Frames(state, w);
  w.engine->Shutdown();
  PreferenceStore::Close();
}
BENCHMARK(BM_BuildSceneMidBuild)->Unit(benchmark::kMillisecond)->Iterations(60);

// 2,000 bricks, 20 layers of 10 x 10 bricks of 2x4 studs, `gap` apart side by side, turning.
void Completed2000BrickModelTurning(benchmark::State& state, float gap) {
  Window w = Open();
  SceneManager::Register(0, [gap] {
    auto cam = GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 9, -11});
    cam->transform().LookAt({0, 2.4f, 0});
    cam->AddComponent<Camera>()->SetClearFlags(CameraClearFlags::SolidColor);
    auto root = GameObject::Create("Model");
    const glm::vec4 colors[] = {{0.85f, 0.1f, 0.1f, 1},
                                {0.1f, 0.35f, 0.85f, 1},
                                {0.95f, 0.95f, 0.95f, 1},
                                {0.98f, 0.8f, 0.05f, 1}};
    std::shared_ptr<Material> materials[4];
    for (int i = 0; i < 4; ++i)
      materials[i] = ContentLoader::ColorMaterial("c", colors[i]);
    auto mesh = BrickMeshGenerator::Shared(2, 4, BrickKind::Brick);
    for (int layer = 0; layer < 20; ++layer)
      for (int i = 0; i < 100; ++i) {
        auto b = GameObject::Create("Brick", root.Get());
        b->transform().SetLocalPosition(
            {(i % 10 - 4.5f) * (0.4f + gap), layer * 0.24f, (i / 10 - 4.5f) * (0.8f + gap)});
        b->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        b->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[(i + layer) % 4]);
      }
#ifdef KAVO_RENDER_STATS
    // Drawn as the game draws a model: merged.
    root->AddComponent<MeshMergeGroup>();
#endif
  });
  if (!w.engine->Start(0)) {
    state.SkipWithError("no window");
    return;
  }
  GameObject* model = GameObject::Find("Model").Get();
  const CpuClock cpu;
  for (auto _ : state) {
    model->transform().Rotate({0, 1, 0}, Space::World);
    w.engine->RunFrame();
    glFinish();
  }
  cpu.Report(state);
  Count(state, w);
  w.engine->Shutdown();
  PreferenceStore::Close();
}
// Free-standing columns with slits between them, the inner faces seen through the slits.
void BM_Completed2000BrickModelTurning(benchmark::State& state) {
  Completed2000BrickModelTurning(state, 0.02f);
}
BENCHMARK(BM_Completed2000BrickModelTurning)->Unit(benchmark::kMillisecond)->Iterations(30);

// Side by side on the stud grid, as the bricks of every set in the catalog stand.
void BM_Completed2000BrickGridModelTurning(benchmark::State& state) {
  Completed2000BrickModelTurning(state, 0.0f);
}
BENCHMARK(BM_Completed2000BrickGridModelTurning)->Unit(benchmark::kMillisecond)->Iterations(30);

// The build scene with the Castle (set 18, 1,938 bricks) open at `placed` bricks.
bool OpenCastle(Window& w, int placed) {
  if (!w.engine->Start(0))
    return false;
  auto castle = BrickCatalog::GetById(18);
  if (!castle)
    return false;
  BrickProgressManager::Reset(castle, false);
  castle->currentTime = 0;
  BrickProgressManager::Save(castle, placed, placed);
  GameSession::Current().build.SelectedSet = castle;
  SceneManager::LoadScene(1);
  for (int i = 0; i < 60; ++i)
    w.engine->RunFrame();
  return GameSession::Current().build._instance &&
         GameSession::Current().build._instance->RotationPoint;
}

// The Castle finished, turning on its turntable as a finished set does.
void BM_CastleFinishedTurning(benchmark::State& state) {
  Window w = Open();
  if (!OpenCastle(w, 1938)) {
    state.SkipWithError("no window or no Castle");
    return;
  }
  GameObject* turntable = GameSession::Current().build._instance->RotationPoint.Get();
  const CpuClock cpu;
  for (auto _ : state) {
    turntable->transform().Rotate({0, 1, 0}, Space::World);
    w.engine->RunFrame();
    glFinish();
  }
  cpu.Report(state);
  Count(state, w);
  BrickProgressManager::Reset(BrickCatalog::GetById(18), false);
  w.engine->Shutdown();
  PreferenceStore::Close();
}
BENCHMARK(BM_CastleFinishedTurning)->Unit(benchmark::kMillisecond)->Iterations(30);

// The Castle's last brick placed: the frames of the finished set's moment, the view gliding to
// the model, confetti flying and the model turning, with the card counting its reward in.
void BM_CastleCompletionMoment(benchmark::State& state) {
  Window w = Open();
  if (!OpenCastle(w, 1937)) {
    state.SkipWithError("no window or no Castle");
    return;
  }
  BrickConstructorManager::HighlightNextPiece();
  for (auto _ : state) {
    w.engine->RunFrame();
    glFinish();
  }
  Count(state, w);
  BrickProgressManager::Reset(BrickCatalog::GetById(18), false);
  w.engine->Shutdown();
  PreferenceStore::Close();
}
BENCHMARK(BM_CastleCompletionMoment)->Unit(benchmark::kMillisecond)->Iterations(90);

// A brick placed with the Castle open half built: the frame of the placement (the model's merge
// brought up to date, the next brick highlighted), timed from the placement to the frame shown.
void BM_CastlePlacementFrame(benchmark::State& state) {
  Window w = Open();
  if (!OpenCastle(w, 900)) {
    state.SkipWithError("no window or no Castle");
    return;
  }
  double mergeMs = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    BrickConstructorManager::HighlightNextPiece();
#ifdef KAVO_RENDER_STATS
    // The model's merge brought up to date (the render lists do it first thing in the frame).
    const auto merging = std::chrono::steady_clock::now();
    const auto cameras = Camera::AllEnabled();
    if (!cameras.empty() && cameras.front())
      (void)RenderList::Build(*cameras.front());
    mergeMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - merging)
                   .count();
#endif
    w.engine->RunFrame();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    w.engine->RunFrame();  // a frame without a placement between two placements
  }
  Count(state, w);
  // What bringing the merge up to date costs of the placement (with one list's building).
  state.counters["merge_ms"] = mergeMs / static_cast<double>(state.iterations());
  BrickProgressManager::Reset(BrickCatalog::GetById(18), false);
  w.engine->Shutdown();
  PreferenceStore::Close();
}
BENCHMARK(BM_CastlePlacementFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// Going back from the build scene to the menu: the frame that builds the menu and the menu's
// first frame, which uploads the pictures it shows (the scene change gave back those of the
// build scene). Timed: that first frame; counter: both frames.
void BM_ReturnToMenuFirstFrame(benchmark::State& state) {
  Window w = Open();
  if (!w.engine->Start(0)) {
    state.SkipWithError("no window");
    return;
  }
  for (int i = 0; i < 30; ++i)
    w.engine->RunFrame();
  GameSession::Current().build.SelectedSet = BrickCatalog::GetById(1);
  double withBuild = 0.0;
  for (auto _ : state) {
    SceneManager::LoadScene(1);
    for (int i = 0; i < 30; ++i)
      w.engine->RunFrame();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    SceneManager::LoadScene(0);
    w.engine->RunFrame();  // ends by building the menu
    glFinish();
    const auto built = std::chrono::steady_clock::now();
    w.engine->RunFrame();
    glFinish();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - built).count());
    withBuild += std::chrono::duration<double, std::milli>(end - start).count();
  }
  state.counters["with_build_ms"] = withBuild / static_cast<double>(state.iterations());
  w.engine->Shutdown();
  PreferenceStore::Close();
}
BENCHMARK(BM_ReturnToMenuFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
}  // namespace kavo
