// Memory over many scene changes: a thousand trips from the menu to a build and back, with the
// heap in use after 100 and after 1,000 trips. The two must stay within 2 MB of each other (what a
// trip leaves behind would add up with no plateau); the run is reported as an error otherwise.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench_data_folder.h"
#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "shell/audio_system.h"
#include "shell/logo_appearance.h"

namespace {

using namespace kavo;

double HeapKb() {
  return static_cast<double>(::mallinfo2().uordblks) / 1024.0;
}

void BM_SceneChangeMemory(benchmark::State& state) {
  BenchDataFolder folder;
  if (!folder.Ok()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ContentLoader::ResetCache();
  double after100 = 0, after1000 = 0;
  for (auto _ : state) {
    Engine engine(std::make_unique<HeadlessBackend>(1.0 / 60.0));
    SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
    SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
    GameSession::Current().shell.HasBeenShown = true;
    engine.Start(0);
    EventSavingSystem::LoadAll();
    for (int trip = 1; trip <= 1000; ++trip) {
      GameSession::Current().build.SelectedSet = BrickCatalog::GetById(0);
      SceneManager::LoadScene(1);
      engine.Run(3);
      SceneManager::LoadScene(0);
      engine.Run(3);
      if (trip == 100)
        after100 = HeapKb();
    }
    after1000 = HeapKb();
    engine.Shutdown();
  }
  state.counters["kb_after_100_trips"] = after100;
  state.counters["kb_after_1000_trips"] = after1000;
  state.counters["kb_growth"] = after1000 - after100;
  if (after1000 - after100 > 2048.0) {
    static std::string message;
    message = "memory after 1,000 trips (" + std::to_string(static_cast<long>(after1000)) +
              " KB) is more than 2 MB over memory after 100 (" +
              std::to_string(static_cast<long>(after100)) + " KB)";
    state.SkipWithError(message.c_str());
  }
}
BENCHMARK(BM_SceneChangeMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
