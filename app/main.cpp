// Kavo Bricks: the game executable. Parses the flags, prepares the data folder and the
// preference store, picks a backend and runs the game loop.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "autoplay_system.h"
#include "backend_factory.h"
#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/content_loader.h"
#include "content/debug_window_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "game_services.h"
#include "launch_options.h"
#include "platform/application.h"
#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/clock.h"
#include "platform/data_folder_check.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "platform/version.h"
#include "profile/game_session.h"
#include "shell/logo_appearance.h"
#include "startup_checks.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_loop.h"
#include "platform/web/web_page.h"
#include "platform/web/web_storage.h"
#endif

int main(int argc, char** argv) {
  using namespace kavo;
  std::vector<std::string> args(argv + 1, argv + argc);
  LaunchOptions options;
  std::string error;
  if (!ParseLaunchOptions(args, options, error)) {
    std::fprintf(stderr, "kavo: %s\n%s", error.c_str(), LaunchUsage().c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(LaunchUsage().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("%s\n", Version::Line("kavo").c_str());
    return 0;
  }
  // The game's clock starts at the time asked for before anything reads it.
  if (options.clock)
    Clock::StartAt(*options.clock, options.clockOffsetMinutes);
  Script script;
  if (options.script && !Script::Load(*options.script, script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (std::string why = ContentProblem(); !why.empty()) {
    std::fprintf(stderr, "kavo: the game's content cannot be loaded: %s\n", why.c_str());
    return 1;
  }

  const std::string dataDir = Application::ResolveDataDir(options.dataDir);
  // A data folder that cannot be written at all is said once; the game then plays on in memory.
  // A full one only fails its saves, which are tried again until there is room.
  Application::SetPersistentDataPath(dataDir);
#ifdef __EMSCRIPTEN__
  // In a browser the folder lives in memory and can always be written; what counts is whether
  // the browser keeps it.
  if (std::string refused = WebStorage::Problem(); !refused.empty()) {
    Log::Error("Kavo Bricks: the browser keeps no data for this page (" + refused +
               "); progress is kept in memory only");
    PendingSaves::SetMemoryOnly(true, refused);
  }
#else
  DataFolderCheck::Run(Application::PersistentDataPath());
#endif
  // The full log goes to the data folder; the terminal shows what needs attention.
  Log::SetEchoLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
  const std::string logPath = Files::Combine(Application::PersistentDataPath(), "log.txt");
  std::string logProblem;
  if (!PendingSaves::MemoryOnly() && !Log::OpenFile(logPath, logProblem))
    Log::Warning("Kavo Bricks: the log file '" + logPath + "' cannot be written (" + logProblem +
                 "); the log goes to the terminal only");
  Log::Info("Kavo Bricks " + std::string(Version::Number()) + " starts, content from '" +
            ContentLoader::AssetsDir() + "'");
  PreferenceStore::Open(Application::PersistentDataPath());
  if (options.seed)
    Random::Seed(*options.seed);
#ifdef __EMSCRIPTEN__
  WebPage::Install();
#endif

  auto backend = MakeBackend(options);
  if (!backend) {
    PreferenceStore::Close();
    return 1;
  }
  // Headless runs end by themselves; a window runs until it is closed; a script runs until it
  // ends (--frames then caps it).
  std::uint64_t frames = options.frames.value_or(options.headless && !options.script ? 3 : 0);
  if (options.screenshot && frames == 0)
    frames = 60;
  auto ownedEngine = std::make_unique<Engine>(std::move(backend));
  Engine& engine = *ownedEngine;
#ifdef __EMSCRIPTEN__
  // The developer's debug panel is not part of a browser build.
  DebugWindowBuilder::SetEnabled(false);
#else
  DebugWindowBuilder::SetEnabled(DebugPanelWanted(options, std::getenv("KAVO_DEBUG")));
#endif
  // A window played until it is closed rests while nothing changes; a run of a set number of
  // frames (smoke tests, screenshots) runs them back to back.
  engine.SetSleepWhenIdle(!options.headless && frames == 0 && !options.autoplay && !options.script);
  if (options.autoplay)
    engine.world().AddSystem(std::make_shared<AutoplaySystem>());
  InstallGameServices(engine.world(), engine.backend(), options);
  std::shared_ptr<ScriptRunner> runner;
  if (options.script)
    runner =
        ScriptRunner::Install(engine.world(), std::move(script), ScriptHostFor(engine.backend()));
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (!engine.Start(0)) {
    engine.Shutdown();
    PreferenceStore::Close();
    return 1;
  }
  // A set asked for on the command line opens the build scene at once, without the logo.
  if (options.buildSet) {
    GameSession::Current().build.SelectedSet = BrickCatalog::GetById(*options.buildSet);
    if (!GameSession::Current().build.SelectedSet) {
      std::fprintf(stderr, "kavo: the catalog has no set %d\n", *options.buildSet);
      engine.Shutdown();
      PreferenceStore::Close();
      return 2;
    }
    GameSession::Current().shell.HasBeenShown = true;
    SceneManager::LoadScene(1);
  }
#ifdef __EMSCRIPTEN__
  // The browser runs the frames from here on, one per animation frame; main() does not return.
  BrowserLoop::Run(std::move(ownedEngine), std::move(runner));
#endif
  std::uint64_t ran = 0;
  if (frames > 1)
    ran = engine.Run(frames - 1);
  else if (frames == 0)
    ran = engine.Run();
  // The last frame of a bounded run is the one the screenshot shows.
  if (frames > 0 && !engine.QuitRequested()) {
    if (options.screenshot)
      CaptureNextFrame(engine.backend());
    engine.RunFrame();
    ++ran;
  }
  int status = 0;
  if (options.screenshot) {
    if (std::string why = ScreenshotProblem(engine.backend()); !why.empty()) {
      std::fprintf(stderr, "kavo: %s\n", why.c_str());
      status = 1;
    }
  }
  if (runner) {
    if (runner->GetStatus() == ScriptRunner::Status::Running)
      runner->EndedEarly(engine.backend().QuitRequested() ? std::string("the window was closed")
                         : frames > 0 && ran >= frames
                             ? "the run stopped after " + std::to_string(ran) + " frames"
                             : std::string("the game quit"));
    if (runner->ExitCode() != 0) {
      std::fprintf(stderr, "%s\n", runner->Failure().c_str());
      status = 1;
    }
  }
  engine.Shutdown();
  PreferenceStore::Close();
  Log::Info("Kavo Bricks ran " + std::to_string(ran) + " frames");
  Log::CloseFile();
  return status;
}
