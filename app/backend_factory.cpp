/*
 * Chooses the backend for a run and reaches the desktop one's extras through a plain Backend
 * reference, by dynamic_cast, with a fallback when there is no window. A screenshot passes through
 * three of the functions in order: MakeBackend hands over the file name, CaptureNextFrame is
 * called before the frame wanted, and ScreenshotProblem tells afterwards how it went.
 */
#include "backend_factory.h"

#include <cstdio>

#include "platform/headless/headless_backend.h"
#include "platform/preference_store.h"
#include "platform/window.h"
#ifdef KAVO_HAVE_DESKTOP
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/gl_scene_renderer.h"
#endif

namespace kavo {

bool HaveDesktop() {
#ifdef KAVO_HAVE_DESKTOP
  return true;
#else
  return false;
#endif
}

std::unique_ptr<Backend> MakeBackend(const LaunchOptions& options) {
  if (options.headless)
    return std::make_unique<HeadlessBackend>();
#ifdef KAVO_HAVE_DESKTOP
  // Tested before the backend is built, so a missing display ends in a message and null.
  if (std::string why = DesktopBackend::MissingDisplayReason(); !why.empty()) {
    std::fprintf(stderr, "kavo: %s\n", why.c_str());
    return nullptr;
  }
  DesktopOptions desktop;
  desktop.width = options.windowWidth;
  desktop.height = options.windowHeight;
  // Without --window the window opens as the player last left it; a screenshot run always
  // opens at its own size.
  if (!options.windowGiven && !options.screenshot) {
    // With nothing stored both read as 0, fail the range test, and the size from the options
    // stays. One bad side drops both: a stored 1200 by 0 opens at 540x960.
    const int w = PreferenceStore::GetInt(Window::kWidthKey, 0);
    const int h = PreferenceStore::GetInt(Window::kHeightKey, 0);
    if (w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
      desktop.width = w;
      desktop.height = h;
    }
    desktop.fullscreen = PreferenceStore::GetInt(Window::kFullscreenKey, 0) == 1;
  }
  desktop.vsync = options.vsync;
  desktop.screenshotPath = options.screenshot;
  // A screenshot run steps at 60 frames a second, so the same flags give the same picture.
  if (options.screenshot)
    desktop.fixedFrameSeconds = 1.0 / 60.0;
  auto backend = std::make_unique<DesktopBackend>(desktop);
  auto scene = std::make_unique<GlSceneRenderer>();
  backend->AddPass(std::move(scene));
  return backend;
#else
  std::fprintf(stderr, "kavo: this build has no window; run with --headless\n");
  return nullptr;
#endif
}

void CaptureNextFrame(Backend& backend) {
#ifdef KAVO_HAVE_DESKTOP
  if (auto* desktop = dynamic_cast<DesktopBackend*>(&backend))
    desktop->CaptureNextFrame();
#else
  (void)backend;
#endif
}

std::string ScreenshotProblem(Backend& backend) {
#ifdef KAVO_HAVE_DESKTOP
  if (auto* desktop = dynamic_cast<DesktopBackend*>(&backend)) {
    // Asked first, since a run that quits early never gets to CaptureNextFrame.
    if (!desktop->ScreenshotTaken())
      return "the run ended before the screenshot frame was drawn";
    return desktop->ScreenshotError();
  }
#else
  (void)backend;
#endif
  return "there is no window to take a screenshot of";
}

ScriptRunner::Host ScriptHostFor(Backend& backend) {
  ScriptRunner::Host host;
#ifdef KAVO_HAVE_DESKTOP
  if (auto* desktop = dynamic_cast<DesktopBackend*>(&backend)) {
    // True says only that the request was passed on; captureResult has the outcome. Both callbacks
    // hold a bare pointer, so the backend must outlive the host.
    host.captureFrame = [desktop](const std::string& path) {
      desktop->CaptureFrameTo(path);
      return true;
    };
    host.captureResult = [desktop] { return desktop->ScreenshotError(); };
  }
#else
  (void)backend;
#endif
  return host;
}

}  // namespace kavo
