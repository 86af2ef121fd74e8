#include "platform/web/browser_loop.h"

#include <emscripten.h>

#include <cstdio>
#include <string>
#include <utility>

#include "platform/automation/script_runner.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace kavo {
namespace {

struct LoopState {
  std::unique_ptr<Engine> engine;
  std::shared_ptr<ScriptRunner> runner;
  std::uint64_t frames = 0;
  const GlSceneRenderer* scene = nullptr;
};

LoopState* state = nullptr;

// Tells the page how the run ended: 0 after a passed script or a plain end, 1 with the reason.
EM_JS(void, kavo_web_ended, (int status, const char* failure), {
  const text = UTF8ToString(failure);
  if (Module.kavoEnded)
    Module.kavoEnded(status, text);
});

// The first frame drawn: the page takes its loading screen away.
EM_JS(void, kavo_web_first_frame, (), {
  if (Module.kavoFirstFrame)
    Module.kavoFirstFrame();
});

// Each frame: how long the engine's work took, whether it drew and whether the scene was its
// kept picture shown again (for the page's figures).
EM_JS(void, kavo_web_frame, (double milliseconds, int drew, int kept), {
  if (Module.kavoFrame)
    Module.kavoFrame(milliseconds, drew ? true : false, kept ? true : false);
});

void End() {
  emscripten_cancel_main_loop();
  int status = 0;
  std::string failure;
  if (state->runner) {
    if (state->runner->GetStatus() == ScriptRunner::Status::Running)
      state->runner->EndedEarly("the game quit");
    if (state->runner->ExitCode() != 0) {
      status = 1;
      failure = state->runner->Failure();
      std::fprintf(stderr, "%s\n", failure.c_str());
    }
  }
  state->engine->Shutdown();
  PreferenceStore::Close();
  Log::Info("Kavo Bricks ran " + std::to_string(state->frames) + " frames");
  kavo_web_ended(status, failure.c_str());
}

void Frame() {
  if (state->engine->QuitRequested()) {
    End();
    return;
  }
  const double start = emscripten_get_now();
  const std::uint64_t drawn = state->engine->DrawnFrames();
  state->engine->RunFrame();
  const bool drew = state->engine->DrawnFrames() != drawn;
  const bool kept = drew && state->scene && state->scene->LastStats().fromCache;
  kavo_web_frame(emscripten_get_now() - start, drew ? 1 : 0, kept ? 1 : 0);
  if (++state->frames == 1)
    kavo_web_first_frame();
  if (state->engine->QuitRequested())
    End();
}

}  // namespace

void BrowserLoop::Run(std::unique_ptr<Engine> engine, std::shared_ptr<ScriptRunner> runner) {
  state = new LoopState{std::move(engine), std::move(runner)};
  if (auto* desktop = state->engine->BackendAs<DesktopBackend>())
    state->scene = desktop->FindPass<GlSceneRenderer>();
  // 0 frames a second: the browser's animation frames; true: main() ends here for good, its
  // locals never destroyed (everything the loop needs lives in the state above).
  emscripten_set_main_loop(&Frame, 0, true);
  __builtin_unreachable();
}

}  // namespace kavo
