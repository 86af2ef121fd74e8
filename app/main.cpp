// Kavo Bricks: the game executable. Parses the flags, prepares the data folder and the
// preference store, picks a backend and runs the game loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend_factory.h"
#include "game_services.h"
#include "launch_options.h"
#include "platform/application.h"
#include "platform/engine.h"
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
  SceneManager::Register(0, [] {});
  SceneManager::Register(1, [] {});
  if (!engine.Start(0)) {
    engine.Shutdown();
    PreferenceStore::Close();
    return 1;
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
