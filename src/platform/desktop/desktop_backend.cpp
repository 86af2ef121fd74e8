#include "platform/desktop/desktop_backend.h"

#include <SDL.h>
#include <stb_image_write.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

#include "platform/web/page_fullscreen.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/desktop/gl_api.h"
#include "platform/desktop/gl_scene_target.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/window.h"

namespace kavo {
namespace {

// The smallest window side: the interface scales by the shorter side, and below this its text
// would be too small to read.
[[maybe_unused]] constexpr int kMinimumWindowSide = 540;

// The game's key for a key cap, by its place on the keyboard.
std::optional<Key> KeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      return Key::Escape;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Enter;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    default:
      return std::nullopt;
  }
}

}  // namespace

DesktopBackend::DesktopBackend(DesktopOptions options) : options_(std::move(options)) {}

// Safe to follow an explicit Shutdown: by then the passes and handles are gone and started_ is
// false, so SDL_Quit does not run twice.
DesktopBackend::~DesktopBackend() {
  Shutdown();
}

// Add passes before Start, which is where they are started. The stored callback captures this, so
// the backend must stay at the same address while its passes live.
void DesktopBackend::AddPass(std::unique_ptr<DesktopPass> pass) {
  pass->finishScene_ = [this] { FinishScene(); };
  passes_.push_back(std::move(pass));
}

// Reached at the end of Render and also through the callback a pass holds, so a pass may be asked
// to finish more than once in a frame.
void DesktopBackend::FinishScene() {
  for (auto& pass : passes_)
    pass->FinishScene();
}

std::string DesktopBackend::MissingDisplayReason() {
#ifdef __EMSCRIPTEN__
  return {};  // the page's canvas
#endif
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER"))
    return {};
  return "no display to open the game window on: neither DISPLAY nor WAYLAND_DISPLAY is set "
         "(run with --headless to play without a window)";
}

// Does nothing without a configured path. Otherwise the pending path also makes WantsFrames true,
// so a loop at rest still draws the frame to capture.
void DesktopBackend::CaptureNextFrame() {
  if (options_.screenshotPath)
    capturePath_ = *options_.screenshotPath;
}

bool DesktopBackend::Start() {
#ifdef __EMSCRIPTEN__
  // Keys reach the game only while the canvas has the focus, so the page's text field gets
  // its own.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    Log::Error(std::string("The window system could not start: ") + SDL_GetError() +
               " (run with --headless to play without a window)");
    return false;
  }
  started_ = true;
  // A driver that shows nothing would run the game invisibly.
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) &&
      !std::getenv("SDL_VIDEODRIVER")) {
    Log::Error(std::string("No real window system (SDL chose '") + driver +
               "'): set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window holds one sample a pixel and no depth: the scene is drawn, multisampled and
  // depth-tested, in a picture of its own that is resolved into it, and the interface drawn on
  // top needs neither.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.fullscreen)
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifndef __EMSCRIPTEN__
  // (A page is as large as the browser makes it: a phone's is narrower.)
  options_.width = std::max(options_.width, kMinimumWindowSide);
  options_.height = std::max(options_.height, kMinimumWindowSide);
#endif
  if (!OpenWindow(flags))
    return false;
  if (!GlSceneTarget::Available()) {
    // Then the scene is drawn straight into the window, which needs a depth buffer of its own.
    Log::Warning("This driver has no framebuffers for the scene: the window keeps a depth buffer");
    CloseWindow();
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    if (!OpenWindow(flags))
      return false;
  }
#ifndef __EMSCRIPTEN__
  SDL_SetWindowMinimumSize(window_, kMinimumWindowSide, kMinimumWindowSide);
#endif
  // F11 and the like switch between the full screen and the window's own size.
  windowedWidth_ = options_.width;
  windowedHeight_ = options_.height;
#ifdef __EMSCRIPTEN__
  // In a browser the page fills the screen, asked at once from this frame (a request put off
  // to the player's next input would come a tap late). Where the browser cannot, there is no
  // window to switch and no control for it.
  pageFullscreen_ = PageFullscreen::Active();
  if (PageFullscreen::Possible())
    Window::Install([](bool fullscreen) { return PageFullscreen::Request(fullscreen); },
                    pageFullscreen_);
#else
  SDL_Window* window = window_;
  Window::Install(
      [this, window](bool fullscreen) {
        if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
          return false;
        if (!fullscreen)
          SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
        return true;
      },
      options_.fullscreen);
#endif
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  UpdateScreenMetrics();
  for (auto& pass : passes_) {
    if (!pass->Start(window_)) {
      Log::Error("A drawing pass of the window could not start");
      return false;
    }
  }
  int rate = options_.maxFramesPerSecond;
  if (rate == 0) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    rate = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
               ? mode.refresh_rate
               : 60;
  }
  minFrameSeconds_ = rate > 0 ? 1.0 / static_cast<double>(rate) : 0.0;
  lastCounter_ = frameStart_ = SDL_GetPerformanceCounter();
  return true;
}

// When the context fails, the window stays open with its handle set; CloseWindow, called from
// Shutdown, releases it.
bool DesktopBackend::OpenWindow(unsigned flags) {
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options_.width, options_.height, flags);
  if (!window_) {
    Log::Error(std::string("The game window could not open: ") + SDL_GetError());
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  if (!glContext_) {
    Log::Error(std::string("No OpenGL 3.3 context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, glContext_);
  return true;
}

// The context goes before its window. Clearing the handles allows repeated calls and makes Render
// and WaitForInput return early.
void DesktopBackend::CloseWindow() {
  if (glContext_)
    SDL_GL_DeleteContext(glContext_);
  glContext_ = nullptr;
  if (window_)
    SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void DesktopBackend::UpdateScreenMetrics() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
  // Drawable pixels per window unit: a window 1280 units wide with 2560 pixels gives 2. Mouse
  // positions come in window units and are multiplied by this.
  pixelScale_ = ww > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(ww) : 1.0f;
  float ddpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  // An unknown density is passed on as 0.
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0)
    ddpi = 0.0f;
  Input::SetScreen(drawableWidth_, drawableHeight_, ddpi * pixelScale_);
  Input::Mutable().safeArea.reset();  // the whole window is usable
}

double DesktopBackend::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds =
      static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  // Moved on even with a fixed step, so the mark stays current.
  lastCounter_ = now;
  if (options_.fixedFrameSeconds)
    return *options_.fixedFrameSeconds;
  // A stall is cut short: after three seconds of standstill the game advances by 0.25 seconds, not
  // by three.
  return std::clamp(seconds, 0.0, 0.25);
}

void DesktopBackend::PollInput() {
  Input::State& in = Input::Mutable();
  in.pressed = false;
  in.released = false;
  in.scroll = {0.0f, 0.0f};
  in.keysPressed.clear();
  // Touches that ended last frame are gone; the others stand still until they move.
  std::erase_if(in.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : in.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {0.0f, 0.0f};
  }
  auto toScreen = [&](float x, float y) {
    return glm::vec2(x * pixelScale_, static_cast<float>(drawableHeight_) - y * pixelScale_);
  };
  auto fingerToScreen = [&](float nx, float ny) {
    return glm::vec2(nx * static_cast<float>(drawableWidth_),
                     (1.0f - ny) * static_cast<float>(drawableHeight_));
  };
  textEntry_.Follow();
  SDL_Event e;
  hadInput_ = false;
  while (SDL_PollEvent(&e)) {
    hadInput_ = true;
    // The pass drawn last lies on top: it sees the event first, and the first one that takes it
    // keeps it from the passes below and from the game.
    bool consumed = false;
    for (auto it = passes_.rbegin(); it != passes_.rend() && !consumed; ++it)
      consumed = (*it)->OnEvent(&e);
    // What no pass took and the focused input field edits with goes no further.
    if (!consumed)
      consumed = textEntry_.OnEvent(e);
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_RESIZED)
          UpdateScreenMetrics();
        // A size the player dragged the window to is the one it opens with next time.
        if (e.window.event == SDL_WINDOWEVENT_RESIZED && !Window::IsFullscreen()) {
          Window::RememberSize(e.window.data1, e.window.data2);
          windowedWidth_ = e.window.data1;
          windowedHeight_ = e.window.data2;
        }
        break;
      case SDL_MOUSEMOTION:
        in.pointer = toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && !consumed) {
          in.pointer = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          in.pressed = true;
          in.held = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && in.held) {
          in.pointer = toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          in.released = true;
          in.held = false;
        }
        break;
      case SDL_KEYDOWN:
        if (!consumed && !e.key.repeat)
          if (const std::optional<Key> key = KeyOf(e.key.keysym.scancode))
            in.keysPressed.push_back(*key);
        break;
      case SDL_MOUSEWHEEL:
        if (!consumed) {
          const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
          in.scroll +=
              glm::vec2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip;
        }
        break;
      case SDL_FINGERDOWN: {
        if (consumed)
          break;
        Touch t;
        t.fingerId = static_cast<int>(e.tfinger.fingerId);
        t.position = fingerToScreen(e.tfinger.x, e.tfinger.y);
        t.phase = TouchPhase::Began;
        in.touches.push_back(t);
        break;
      }
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        for (Touch& t : in.touches) {
          if (t.fingerId != static_cast<int>(e.tfinger.fingerId))
            continue;
          glm::vec2 p = fingerToScreen(e.tfinger.x, e.tfinger.y);
          t.deltaPosition += p - t.position;
          t.position = p;
          if (e.type == SDL_FINGERUP)
            t.phase = TouchPhase::Ended;
          else if (t.phase != TouchPhase::Began)
            t.phase = TouchPhase::Moved;
        }
        break;
      default:
        break;
    }
  }
#ifdef __EMSCRIPTEN__
  // A browser leaves the full screen by itself too (its own key, a swipe) and may refuse to
  // enter it: the game's state follows the page's, so that the next F11 or tap does what it
  // says.
  if (PageFullscreen::TakeRefusal())
    Window::Refused();
  EmscriptenFullscreenChangeEvent page{};
  if (emscripten_get_fullscreen_status(&page) == EMSCRIPTEN_RESULT_SUCCESS) {
    const bool full = page.isFullscreen != 0;
    if (full != pageFullscreen_) {
      pageFullscreen_ = full;
      Window::Follow(full);
    }
  }
#endif
}

bool DesktopBackend::WantsFrames(World& world) {
  bool wants = capturePath_.has_value();
  // The call stands before the || so that every pass is asked, even once the answer is already
  // true.
  for (auto& pass : passes_)
    wants = pass->WantsFrames(world) || wants;
  return wants;
}

double DesktopBackend::WaitForInput(double seconds) {
  // With a fixed step there is no real wait to report, and the caller goes on at once.
  if (!window_ || options_.fixedFrameSeconds)
    return 0.0;
  const std::uint64_t start = SDL_GetPerformanceCounter();
  // Whole milliseconds, rounded up: a timer due in a fraction of one is waited for, not spun on.
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 10.0) * 1000.0));
  // A null event pointer leaves the arriving event in the queue, where the next PollInput finds
  // it. The wait is at most 10 seconds, and 0.0004 seconds becomes 1 ms.
  if (ms > 0)
    SDL_WaitEventTimeout(nullptr, ms);
  const std::uint64_t end = SDL_GetPerformanceCounter();
  // The wait is reported apart: the next frame's step starts from here.
  lastCounter_ = frameStart_ = end;
  return static_cast<double>(end - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void DesktopBackend::PaceFrame() {
#ifdef __EMSCRIPTEN__
  // The browser paces the frames (one per animation frame); a wait here would block the page.
  const bool paced = true;
#else
  const bool paced = false;
#endif
  if (paced || options_.fixedFrameSeconds || minFrameSeconds_ <= 0.0) {
    frameStart_ = SDL_GetPerformanceCounter();
    return;
  }
  // A swap that waited for the display leaves nothing to wait here; one that returned at once
  // (vsync off or ignored) would otherwise draw as fast as the machine can.
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) / frequency;
  const double left = minFrameSeconds_ - elapsed;
  if (left > 0.001)
    SDL_Delay(static_cast<Uint32>(left * 1000.0));
  frameStart_ = SDL_GetPerformanceCounter();
}

void DesktopBackend::Render(World& world) {
  if (!window_ || !glContext_)
    return;
  glViewport(0, 0, drawableWidth_, drawableHeight_);
  for (auto& pass : passes_)
    pass->Draw(world, drawableWidth_, drawableHeight_);
  // The screenshot and the display both take the window's own back buffer.
  FinishScene();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Done before the swap, after which the contents of the back buffer are undefined. The request
  // is dropped even when writing fails, so it is not tried again each frame.
  if (capturePath_) {
    WriteScreenshot(*capturePath_);
    capturePath_.reset();
  }
  SDL_GL_SwapWindow(window_);
  PaceFrame();
}

bool DesktopBackend::WriteScreenshot(const std::string& path) {
  // Marks that an attempt was made, successful or not; screenshotError_ holds the reason for a
  // failure and is cleared on success.
  screenshotTaken_ = true;
  auto fail = [&](const std::string& why) {
    screenshotError_ = "the screenshot could not be written to " + path + ": " + why;
    Log::Error(screenshotError_);
    return false;
  };
  const int w = drawableWidth_, h = drawableHeight_;
  if (w <= 0 || h <= 0)
    return fail("the window has no size");
  std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // Rows are packed without padding, which matches the stride of w * 4 bytes given to the encoder.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The frame buffer's first row is the bottom one.
  stbi_flip_vertically_on_write(1);
  std::vector<unsigned char> png;
  // The encoder hands over its output through the callback, which appends to the vector. The file
  // is opened only afterwards, so a failed encoding leaves an existing picture untouched.
  const int encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, w, h, 4, pixels.data(), w * 4);
  // The flip is a global setting of the library, so it is put back for other users.
  stbi_flip_vertically_on_write(0);
  if (!encoded || png.empty())
    return fail("the picture could not be encoded");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return fail(std::strerror(errno));
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Saved at once, because fclose may overwrite errno. Closing is checked as well, since buffered
  // bytes may reach the disk only then.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed)
    return fail(std::strerror(written ? errno : writeError));
  screenshotError_.clear();
  Log::Info("Screenshot written to " + path);
  return true;
}

void DesktopBackend::Shutdown() {
  Window::Uninstall();
  for (auto& pass : passes_)
    pass->Stop();
  passes_.clear();
  textEntry_.Stop();
  CloseWindow();
  if (started_)
    SDL_Quit();
  started_ = false;
}

}  // namespace kavo
