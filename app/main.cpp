// Kavo Bricks: the game executable. Parses the flags, prepares the data folder and the
// preference store, picks a backend and runs the game loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend_factory.h"
#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "game_services.h"
#include "launch_options.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"
#include "shell/logo_appearance.h"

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

  const std::string dataDir = Application::ResolveDataDir(options.dataDir);
  if (!Application::SetPersistentDataPath(dataDir)) {
    std::fprintf(stderr, "kavo: cannot use the data folder '%s'\n", dataDir.c_str());
    return 1;
  }
  PreferenceStore::Open(Application::PersistentDataPath());
  if (options.seed)
    Random::Seed(*options.seed);

  auto backend = MakeBackend(options);
  if (!backend) {
    PreferenceStore::Close();
    return 1;
  }
  // Headless runs end by themselves; a window runs until it is closed.
  std::uint64_t frames = options.frames.value_or(options.headless ? 3 : 0);
  if (options.screenshot && frames == 0)
    frames = 60;
  Engine engine(std::move(backend));
  InstallGameServices(engine.world(), engine.backend(), options);
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (!engine.Start(0)) {
    engine.Shutdown();
    PreferenceStore::Close();
    return 1;
  }
  // A set asked for on the command line opens the build scene at once, without the logo.
  if (options.buildSet) {
    BrickConstructorManager::SelectedSet = BrickCatalog::GetById(*options.buildSet);
    if (!BrickConstructorManager::SelectedSet) {
      std::fprintf(stderr, "kavo: the catalog has no set %d\n", *options.buildSet);
      engine.Shutdown();
      PreferenceStore::Close();
      return 2;
    }
    LogoAppearance::HasBeenShown = true;
    SceneManager::LoadScene(1);
  }
  std::uint64_t ran = 0;
  if (frames > 0) {
    ran = engine.Run(frames - 1);
    if (!engine.QuitRequested()) {
      if (options.screenshot)
        CaptureNextFrame(engine.backend());
      engine.RunFrame();
      ++ran;
    }
  } else {
    ran = engine.Run();
  }
  engine.Shutdown();
  PreferenceStore::Close();
  Log::Info("Kavo Bricks ran " + std::to_string(ran) + " frames");
  return 0;
}
