#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/desktop/text_entry_events.h"

struct SDL_Window;

namespace kavo {

struct DesktopOptions {
  int width = 540;
  int height = 960;
  std::string title = "Kavo Bricks";
  bool vsync = true;
  // Opens filling the screen.
  bool fullscreen = false;
  // Written after the last frame when set (a PNG of what the window showed).
  std::optional<std::string> screenshotPath;
  // When set, every frame counts this many seconds whatever the clock says (repeatable
  // screenshots and smoke tests).
  std::optional<double> fixedFrameSeconds;
  // Most frames drawn per second when the swap does not wait for the display (vsync off or not
  // honoured, as under a virtual display): 0 takes the display's rate (60 when unknown).
  // Negative: no limit.
  int maxFramesPerSecond = 0;
};

// Something the desktop backend draws each frame, in order (the scene, the interface, the debug
// panel). Passes get the drawable size in pixels.
class DesktopPass {
 public:
  virtual ~DesktopPass() = default;
  virtual bool Start(SDL_Window* window) = 0;
  // Sees each window event before the engine's input does; true when it consumed the event.
  virtual bool OnEvent(const void* /*sdlEvent*/) { return false; }
  virtual void Draw(World& world, int drawableWidth, int drawableHeight) = 0;
  // True while the pass shows something that changes by itself, so the window keeps drawing.
  virtual bool WantsFrames(World&) { return false; }
  // The outgoing scene's objects are gone and the next scene is about to be built: give back
  // what was kept for drawing the old one (made again when the new one draws it).
  virtual void OnSceneUnloaded() {}
  virtual void Stop() {}
  // A pass that left the scene's picture unfinished, so that what stands in the scene (a canvas
  // hidden by the bricks in front of it) could still be drawn into it, puts it into the window
  // now. The window calls it after the last pass of every frame.
  virtual void FinishScene() {}

 protected:
  // Finishes the scene of every pass of the window: for a pass about to draw over the scene.
  void FinishWindowScene() {
    if (finishScene_)
      finishScene_();
  }

 private:
  friend class DesktopBackend;
  std::function<void()> finishScene_;
};

// A real window: SDL2 for the window, events and GL context (OpenGL 3.3 core, kept within what
// OpenGL ES 3.0 offers), the mouse as the pointer, touch events as touches.
class DesktopBackend : public Backend {
 public:
  explicit DesktopBackend(DesktopOptions options);
  ~DesktopBackend() override;

  std::string Name() const override { return "desktop"; }
  bool Start() override;
  double FrameSeconds() override;
  void PollInput() override;
  bool HadInput() const override { return hadInput_; }
  bool WantsFrames(World& world) override;
  // Sleeps until a window event arrives or the time is up.
  double WaitForInput(double seconds) override;
  void Render(World& world) override;
  bool QuitRequested() const override { return quit_; }
  void Shutdown() override;

  void AddPass(std::unique_ptr<DesktopPass> pass);
  const std::vector<std::unique_ptr<DesktopPass>>& Passes() const { return passes_; }
  SDL_Window* Window() const { return window_; }
  // The first pass of that type, or null.
  template <class T>
  T* FindPass() const {
    for (const auto& pass : passes_)
      if (auto* p = dynamic_cast<T*>(pass.get()))
        return p;
    return nullptr;
  }
  // The next frame drawn is also written to the screenshot path of the options.
  void CaptureNextFrame();
  // The next frame drawn is also written to this file.
  void CaptureFrameTo(std::string path) { capturePath_ = std::move(path); }
  // The outcome of the last capture: empty when it was written, else the reason.
  const std::string& ScreenshotError() const { return screenshotError_; }
  bool ScreenshotTaken() const { return screenshotTaken_; }
  // Reads back the frame being drawn into a PNG file; false (logged, and kept as the
  // screenshot error) when the file cannot be written.
  bool WriteScreenshot(const std::string& path);

  // Why no real window can open here, or empty: without DISPLAY and WAYLAND_DISPLAY there is
  // no window system to show the game in (unless SDL_VIDEODRIVER names one by hand).
  static std::string MissingDisplayReason();

 private:
  bool OpenWindow(unsigned flags);
  void CloseWindow();
  void UpdateScreenMetrics();
  void FinishScene();
  void PaceFrame();

  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  // The window's own size, to go back to when it leaves the full screen (a window opened full
  // screen has had no other size the system could restore).
  int windowedWidth_ = 0;
  int windowedHeight_ = 0;
  void* glContext_ = nullptr;
  std::vector<std::unique_ptr<DesktopPass>> passes_;
  TextEntryEvents textEntry_;
  std::uint64_t lastCounter_ = 0;
  std::uint64_t frameStart_ = 0;  // counter when the previous frame was handed to the display
  double minFrameSeconds_ = 0.0;
  bool hadInput_ = false;
  bool quit_ = false;
  std::optional<std::string> capturePath_;
  std::string screenshotError_;
  bool screenshotTaken_ = false;
  bool started_ = false;
  bool pageFullscreen_ = false;  // in a browser: whether the page was in the full screen
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  float pixelScale_ = 1.0f;  // drawable pixels per window coordinate
};

}  // namespace kavo
