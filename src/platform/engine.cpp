#include "platform/engine.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/time.h"

namespace kavo {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine(std::unique_ptr<Backend> backend, EngineConfig config)
    : backend_(std::move(backend)), config_(config), previous_(currentEngine) {
  currentEngine = this;
  Time::Reset();
}

Engine::~Engine() {
  Shutdown();
  if (currentEngine == this)
    currentEngine = previous_;
}

Engine* Engine::Current() {
  return currentEngine;
}

bool Engine::Start(int firstScene) {
  if (!backend_->Start()) {
    Log::Error("The " + backend_->Name() + " backend could not start");
    return false;
  }
  return world_.LoadSceneNow(firstScene);
}

void Engine::RunFrame() {
  Time::State& t = Time::Current();
  double real = std::max(0.0, backend_->FrameSeconds());
  double scaled = std::min(real, static_cast<double>(config_.maxDeltaTime)) * t.timeScale;
  t.frameCount += 1;
  t.unscaledDeltaTime = static_cast<float>(real);
  t.deltaTime = static_cast<float>(scaled);
  t.realTime += real;
  t.gameTime += scaled;

  backend_->PollInput();
  for (auto& s : world_.Systems())
    World::Guard(nullptr, "OnFrameBegin", [&] { s->OnFrameBegin(); });

  world_.RunFirstFrameHooks();

  physicsAccumulator_ += scaled;
  const double step = Time::kFixedDeltaTime;
  int steps = 0;
  while (physicsAccumulator_ + 1e-9 >= step && steps < config_.maxPhysicsSteps) {
    t.inPhysicsStep = true;
    world_.RunPhysicsStepHooks();
    for (auto& s : world_.Systems())
      World::Guard(nullptr, "OnPhysicsStep", [&] { s->OnPhysicsStep(Time::kFixedDeltaTime); });
    t.inPhysicsStep = false;
    physicsAccumulator_ -= step;
    ++steps;
  }
  if (steps == config_.maxPhysicsSteps)
    physicsAccumulator_ = std::min(physicsAccumulator_, step);

  for (auto& s : world_.Systems())
    World::Guard(nullptr, "OnPointerEvents", [&] { s->OnPointerEvents(); });
  world_.RunFrameHooks();
  world_.RunRoutines();
  world_.RunLateFrameHooks();
  world_.RunGuiHooks();
  for (auto& s : world_.Systems())
    World::Guard(nullptr, "OnGui", [&] { s->OnGui(); });
  for (auto& s : world_.Systems())
    World::Guard(nullptr, "OnRender", [&] { s->OnRender(); });
  backend_->Render(world_);
  world_.EndOfFrame();
  for (auto& s : world_.Systems())
    World::Guard(nullptr, "OnFrameEnd", [&] { s->OnFrameEnd(); });
}

std::uint64_t Engine::Run(std::uint64_t maxFrames) {
  std::uint64_t frames = 0;
  while (!QuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
  }
  return frames;
}

void Engine::Shutdown() {
  if (shutDown_)
    return;
  shutDown_ = true;
  backend_->Shutdown();
}

void Engine::Quit() {
  if (currentEngine)
    currentEngine->quitRequested_ = true;
}

void SceneManager::Register(int index, World::SceneBuilder builder) {
  World::Current().RegisterScene(index, std::move(builder));
}
void SceneManager::LoadScene(int index) {
  World::Current().RequestSceneLoad(index);
}
int SceneManager::ActiveScene() {
  World* w = World::CurrentOrNull();
  return w ? w->ActiveScene() : -1;
}

}  // namespace kavo
