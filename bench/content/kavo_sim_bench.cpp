/*
 * Times whole scripted games, each in a data folder and engine of its own. A round makes the
 * folder and empties the content cache with the clock paused, then times the engine's start, the
 * menu, the change to the build scene and the frames until the scripted player is done. Closing
 * the store and deleting the folder are not timed.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "building/brick_constructor_manager.h"
#include "building/brick_set_array.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/menu/menu_scene_builder.h"
#include "content/scripted_player.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "shell/audio_system.h"

namespace {

using namespace kavo;

// What kavo-sim does for the 60-brick demo set, from a fresh data folder: the menu scene, the
// build scene, and every tap until the set is complete.
void BM_KavoSimRun60BrickSet(benchmark::State& state) {
  Log::SetEcho(false);
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string path = (std::filesystem::temp_directory_path() / "kavo-bench-XXXXXX").string();
    // mkdtemp replaces the X's inside path itself, so from here on path names the real folder.
    if (::mkdtemp(path.data()) == nullptr) {
      state.SkipWithError("no temporary folder");
      return;
    }
    Application::SetPersistentDataPath(path);
    PreferenceStore::Open(path);
    ContentLoader::ResetCache();
    state.ResumeTiming();
    {
      auto owner = std::make_unique<HeadlessBackend>(1.0 / 60.0);
      // Taken before the move empties owner; valid only as long as the engine lives.
      HeadlessBackend* backend = owner.get();
      Engine engine(std::move(owner));
      SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
      SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
      engine.Start(0);
      EventSavingSystem::LoadAll();
      ScriptedPlayer player;
      // The script holds player by reference, and player is destroyed before engine, so no frame
      // may run after this block.
      backend->SetInputScript([&player](std::uint64_t) { player.Step(); });
      GameSession::Current().build.SelectedSet = ContentLoader::SetById(1);
      SceneManager::LoadScene(1);
      int n = 0;
      // The cap of 36,000 frames, 600 seconds of game time at 1/60 s each, ends a run whose player
      // never finishes.
      while (!player.Done() && n < 60 * 600) {
        engine.RunFrame();
        ++n;
      }
      frames += n;
      if (!player.Done())
        state.SkipWithError("the set was not completed");
      engine.Shutdown();
    }
    state.PauseTiming();
    PreferenceStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    Log::Clear();
    state.ResumeTiming();
  }
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_KavoSimRun60BrickSet)->Unit(benchmark::kMillisecond);

}  // namespace
