// Window state smoke test: in a real window (under a virtual display in CI), a size the window
// is dragged to and the full screen are remembered in the preference store and come back at the
// next start; a size given on the command line wins over the remembered one.
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "backend_factory.h"
#include "content/build_scene_builder.h"
#include "content/menu/menu_scene_builder.h"
#include "game_services.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/input/input.h"
#include "platform/preference_store.h"
#include "platform/window.h"

using namespace kavo;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "window state: %s\n", why.c_str());
  return 1;
}

// One run of the game: opens the window as a start does, lets `act` do what the player does,
// and reports the screen size and full-screen state the run started with.
struct Run {
  int width = 0, height = 0;
  bool fullscreen = false;
  bool opened = false;
};

template <typename Act>
Run Play(const std::string& dataDir, const LaunchOptions& options, Act act) {
  Run run;
  PreferenceStore::Open(dataDir);
  auto backend = MakeBackend(options);
  if (!backend) {
    PreferenceStore::Close();
    return run;
  }
  Engine engine(std::move(backend));
  InstallGameServices(engine.world(), engine.backend(), options);
  SceneManager::Register(0, [] { MenuSceneBuilder::Build(); });
  SceneManager::Register(1, [] { BuildSceneBuilder::Build(); });
  if (engine.Start(0)) {
    engine.Run(3);
    run.opened = true;
    run.width = Input::ScreenWidth();
    run.height = Input::ScreenHeight();
    run.fullscreen = Window::IsFullscreen();
    act(engine);
  }
  engine.Shutdown();
  PreferenceStore::Close();
  return run;
}

// Lets frames run until the window reports `width` x `height` (a window manager may take a
// moment), at most a few seconds.
bool WaitForSize(Engine& engine, int width, int height) {
  for (int frame = 0; frame < 300; ++frame) {
    engine.RunFrame();
    if (Input::ScreenWidth() == width && Input::ScreenHeight() == height)
      return true;
    SDL_Delay(10);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return Fail("usage: kavo_window_state_smoke DATA_DIR");
  const std::string dataDir = argv[1];
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  std::filesystem::create_directories(dataDir, ignored);
  Application::SetPersistentDataPath(dataDir);
  const LaunchOptions plain;

  // First start: the default size; the player drags the window to 800 x 600.
  bool resized = false;
  const Run first = Play(dataDir, plain, [&resized](Engine& engine) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window)
      return;
    // A drag by the player: the window takes the size and says it was resized (a size set by
    // the program alone is not the player's choice, and SDL reports it as a size change only).
    SDL_SetWindowSize(window, 800, 600);
    SDL_Event drag{};
    drag.type = SDL_WINDOWEVENT;
    drag.window.event = SDL_WINDOWEVENT_RESIZED;
    drag.window.windowID = SDL_GetWindowID(window);
    drag.window.data1 = 800;
    drag.window.data2 = 600;
    SDL_PushEvent(&drag);
    resized = WaitForSize(engine, 800, 600);
    engine.Run(3);
  });
  if (!first.opened)
    return Fail("the window did not open");
  if (first.width != plain.windowWidth || first.height != plain.windowHeight)
    return Fail("a first start opened at " + std::to_string(first.width) + "x" +
                std::to_string(first.height));
  if (!resized)
    return Fail("the window did not take the new size");

  // Second start: the dragged size comes back; then the player goes full screen.
  bool full = false;
  const Run second = Play(dataDir, plain, [&full](Engine& engine) {
    full = Window::SetFullscreen(true);
    engine.Run(10);
  });
  if (second.width != 800 || second.height != 600)
    return Fail("the remembered 800x600 came back as " + std::to_string(second.width) + "x" +
                std::to_string(second.height));
  if (second.fullscreen)
    return Fail("the second start was full screen before it was asked");
  if (!full)
    return Fail("the window could not fill the screen");

  // Third start: full screen again; leaving it gives back the remembered window.
  bool back = false;
  std::string leftAt = "still full screen";
  const Run third = Play(dataDir, plain, [&back, &leftAt](Engine& engine) {
    if (!Window::SetFullscreen(false))
      return;
    back = WaitForSize(engine, 800, 600);
    leftAt = std::to_string(Input::ScreenWidth()) + "x" + std::to_string(Input::ScreenHeight());
  });
  if (!third.fullscreen)
    return Fail("the full screen was not remembered");
  if (!back)
    return Fail("leaving the full screen did not give back the 800x600 window (" + leftAt + ")");

  // Fourth start with --window: the flag wins over what was remembered.
  LaunchOptions sized;
  sized.windowWidth = 640;
  sized.windowHeight = 700;
  sized.windowGiven = true;
  const Run fourth = Play(dataDir, sized, [](Engine&) {});
  if (fourth.width != 640 || fourth.height != 700 || fourth.fullscreen)
    return Fail("--window 640x700 opened at " + std::to_string(fourth.width) + "x" +
                std::to_string(fourth.height) + (fourth.fullscreen ? " full screen" : ""));
  std::printf("window state: remembered 800x600 and the full screen; --window wins\n");
  return 0;
}
