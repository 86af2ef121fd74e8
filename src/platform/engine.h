#pragma once

#include <functional>
#include <memory>

#include "platform/backend.h"
#include "platform/world.h"

namespace kavo {

struct EngineConfig {
  // Longest game step one frame may take (a stalled frame does not fling bodies about).
  float maxDeltaTime = 0.1f;
  // Most physics steps one frame may run.
  int maxPhysicsSteps = 8;
  // A window at rest (no input, nothing moving, the same picture as the frame before) stops
  // drawing and waits for input between frames instead of running at full rate.
  bool sleepWhenIdle = false;
  // Longest wait at rest: per-frame code that changes the picture on its own (a clock on a
  // label) shows within this delay.
  double idleWakeSeconds = 0.5;
};

// Runs the frame loop over a world on a backend. One engine is current at a time; the static
// operations of objects, time and scenes act on it.
class Engine {
 public:
  explicit Engine(std::unique_ptr<Backend> backend, EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  World& world() { return world_; }
  Backend& backend() { return *backend_; }
  template <class T>
  T* BackendAs() {
    return dynamic_cast<T*>(backend_.get());
  }

  // Loads the first scene and starts the backend.
  bool Start(int firstScene);
  // Runs one frame in the engine's fixed order.
  void RunFrame();
  // Runs frames until quit is asked (or maxFrames > 0 frames ran). Returns the frames run.
  std::uint64_t Run(std::uint64_t maxFrames = 0);
  void Shutdown();

  // Asks the loop to end after the current frame.
  static void Quit();

  void SetSleepWhenIdle(bool on) { config_.sleepWhenIdle = on; }
  // The last frame changed nothing on screen and nothing is moving: the loop may wait.
  bool Resting() const { return resting_; }
  // Frames handed to the backend to draw (a frame at rest is not drawn again).
  std::uint64_t DrawnFrames() const { return drawnFrames_; }
  // At rest, waits for input or for the next timed routine (at most idleWakeSeconds). Run calls
  // it between frames; the waited time counts in the next frame's clocks.
  void RestIfIdle();
  bool QuitRequested() const { return quitRequested_ || backend_->QuitRequested(); }
  // Lets `seconds` pass on the clocks before the next frame without running frames, as a rest
  // does: timers fall due, but nothing moves in that frame's step (a headless player who looks
  // at the screen for a while).
  void PassTime(double seconds) {
    if (seconds > 0.0)
      slept_ += seconds;
  }

 private:
  std::unique_ptr<Backend> backend_;
  EngineConfig config_;
  World world_;
  bool FrameIsBusy(bool input);

  double physicsAccumulator_ = 0.0;
  double slept_ = 0.0;  // real seconds waited at rest since the last frame
  bool resting_ = false;
  bool haveDigest_ = false;
  std::uint64_t digest_ = 0;
  std::uint64_t drawnFrames_ = 0;
  bool quitRequested_ = false;
  bool shutDown_ = false;
  Engine* previous_;
};

// Scene loading for game code: by index, at the end of the frame in which it was asked.
class SceneManager {
 public:
  static void Register(int index, World::SceneBuilder builder);
  static void LoadScene(int index);
  static int ActiveScene();
};

}  // namespace kavo
