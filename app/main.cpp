// Kavo Bricks: the game executable. Parses the flags, prepares the data folder and the
// preference store, picks a backend and runs the game loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "building/brick_catalog.h"
#include "building/brick_constructor_manager.h"
#include "content/build_scene_builder.h"
#include "content/menu_scene_builder.h"
#include "launch_options.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/random.h"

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

  // The window arrives with the desktop backend; until then every run is headless.
  const std::uint64_t frames = options.frames.value_or(3);
  Engine engine(std::make_unique<HeadlessBackend>());
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (!engine.Start(0)) {
    PreferenceStore::Close();
    return 1;
  }
  // Until the menu's collection browser exists, a run goes from the menu scene straight to
  // building the set selected there.
  BrickConstructorManager::SelectedSet = BrickCatalog::GetById(BrickCatalog::SelectedId);
  if (BrickConstructorManager::SelectedSet)
    SceneManager::LoadScene(1);
  else
    Log::Error("Kavo Bricks: the catalog has no set to build");
  const std::uint64_t ran = engine.Run(frames);
  engine.Shutdown();
  PreferenceStore::Close();
  Log::Info("Kavo Bricks ran " + std::to_string(ran) + " frames");
  return 0;
}
