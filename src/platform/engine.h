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
  bool QuitRequested() const { return quitRequested_ || backend_->QuitRequested(); }

 private:
  std::unique_ptr<Backend> backend_;
  EngineConfig config_;
  World world_;
  double physicsAccumulator_ = 0.0;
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
