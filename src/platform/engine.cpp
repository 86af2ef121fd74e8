/*
 * Runs the frame loop: clocks advance, input is read, fixed physics steps catch up with game time,
 * then component and system hooks run, and the picture is drawn before the world ends the frame.
 * With sleepWhenIdle on, FrameIsBusy decides whether the frame is drawn and records in resting_
 * whether the loop may wait. RestIfIdle acts on that and collects the waited time in slept_, which
 * the next RunFrame puts on the clocks and resets.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/file_flusher.h"
#include "platform/frame_activity.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/pending_saves.h"
#include "platform/time.h"
#include "platform/visual_hash.h"

namespace kavo {

namespace {
Engine* currentEngine = nullptr;

// Calls one hook of every system. A hook may install another system (the first collider adds
// the physics world): walk by index over the systems present when the pass began.
template <class Fn>
void ForEachSystem(World& world, const char* hook, Fn fn) {
  const std::size_t n = world.Systems().size();
  for (std::size_t i = 0; i < n && i < world.Systems().size(); ++i) {
    // The copied pointer keeps the system alive through its own hook, even if that hook changes
    // the list. The size is checked again on each turn in case the list shrank.
    std::shared_ptr<EngineSystem> s = world.Systems()[i];
    World::Guard(nullptr, hook, [&] { fn(*s); });
  }
}
// Touches are compared position by position, so the same fingers in another order count as a
// change, which at worst costs one more drawn frame.
bool SameInput(const Input::State& a, const Input::State& b) {
  if (a.pointer != b.pointer || a.pressed != b.pressed || a.held != b.held ||
      a.released != b.released || a.screenWidth != b.screenWidth ||
      a.screenHeight != b.screenHeight || a.touches.size() != b.touches.size())
    return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i) {
    const Touch& s = a.touches[i];
    const Touch& t = b.touches[i];
    if (s.fingerId != t.fingerId || s.position != t.position || s.phase != t.phase)
      return false;
  }
  return true;
}

}  // namespace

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

// The backend comes up before the scene is built; if it fails, no scene is loaded.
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
  // The cap applies before the time scale: a stall of 0.5 s with a cap of 0.1 and a scale of 2
  // gives a step of 0.2 s.
  double scaled = std::min(real, static_cast<double>(config_.maxDeltaTime)) * t.timeScale;
  t.frameCount += 1;
  t.unscaledDeltaTime = static_cast<float>(real);
  t.deltaTime = static_cast<float>(scaled);
  // Time waited at rest passes on the clocks (timers fall due) but not in this frame's step:
  // nothing was moving, and motion code must not see a jump.
  t.realTime += real + slept_;
  t.gameTime += scaled + slept_ * t.timeScale;
  // A clock started at a given time runs on with the frames.
  Clock::FramePassed(real + slept_);
  slept_ = 0.0;

  // Copied before polling, which updates the shared state in place, so that the two can be
  // compared.
  const Input::State before = Input::Mutable();
  backend_->PollInput();
  const bool input = backend_->HadInput() || !SameInput(before, Input::Mutable());
  // Cleared ahead of the hooks, so that what FrameIsBusy finds later was noted during this frame.
  FrameActivity::Clear();
  ForEachSystem(world_, "OnFrameBegin", [](EngineSystem& s) { s.OnFrameBegin(); });

  world_.RunFirstFrameHooks();

  physicsAccumulator_ += scaled;
  const double step = Time::kFixedDeltaTime;
  int steps = 0;
  // The tiny tolerance runs a step that rounding left just short of due.
  while (physicsAccumulator_ + 1e-9 >= step && steps < config_.maxPhysicsSteps) {
    t.inPhysicsStep = true;
    world_.RunPhysicsStepHooks();
    ForEachSystem(world_, "OnPhysicsStep",
                  [](EngineSystem& s) { s.OnPhysicsStep(Time::kFixedDeltaTime); });
    t.inPhysicsStep = false;
    physicsAccumulator_ -= step;
    ++steps;
  }
  // At the limit the backlog is cut to one step at most, so a stall is not replayed over later
  // frames: with a limit of 8, a backlog of 11 steps runs 8 and keeps 1, not 3.
  if (steps == config_.maxPhysicsSteps)
    physicsAccumulator_ = std::min(physicsAccumulator_, step);

  ForEachSystem(world_, "OnPointerEvents", [](EngineSystem& s) { s.OnPointerEvents(); });
  world_.RunFrameHooks();
  world_.RunRoutines();
  world_.RunLateFrameHooks();
  world_.RunGuiHooks();
  ForEachSystem(world_, "OnGui", [](EngineSystem& s) { s.OnGui(); });
  ForEachSystem(world_, "OnRender", [](EngineSystem& s) { s.OnRender(); });
  // Only the drawing is skipped at rest; the hooks before and after it still run.
  if (!config_.sleepWhenIdle || FrameIsBusy(input)) {
    backend_->Render(world_);
    ++drawnFrames_;
  }
  world_.EndOfFrame();
  ForEachSystem(world_, "OnFrameEnd", [](EngineSystem& s) { s.OnFrameEnd(); });
  // Saves that failed are tried again once a second of real time.
  PendingSaves::RetryDue(t.realTime);
}

// Asks the cheap questions first and hashes the world only if none of them says busy. The first
// quiet frame after a busy one is still drawn, since there is no digest to compare with; the
// second can rest if its digest is the same.
bool Engine::FrameIsBusy(bool input) {
  bool busy =
      input || FrameActivity::Noted() || world_.NeedsNextFrame() || backend_->WantsFrames(world_);
  for (std::size_t i = 0; !busy && i < world_.Systems().size(); ++i)
    busy = world_.Systems()[i]->KeepsFramesRunning();
  bool changed = true;
  if (!busy) {
    VisualHash hash;
    hash.Add(Input::ScreenWidth());
    hash.Add(Input::ScreenHeight());
    world_.HashVisual(hash);
    busy = hash.KeepsRunning();
    changed = !haveDigest_ || hash.Digest() != digest_;
    digest_ = hash.Digest();
  }
  // After a busy frame the picture is compared afresh.
  haveDigest_ = !busy;
  resting_ = !busy && !changed;
  return !resting_;
}

void Engine::RestIfIdle() {
  if (!config_.sleepWhenIdle || !resting_ || QuitRequested())
    return;
  // Waits for the shorter time: with a wake limit of 0.5 s and a routine due in 0.2 s, at most 0.2
  // s. The backend reports how long it really waited, since input may end the wait early.
  const double wait = std::min(config_.idleWakeSeconds, world_.SecondsUntilNextRoutine());
  if (wait > 0.0)
    slept_ += std::max(0.0, backend_->WaitForInput(wait));
}

std::uint64_t Engine::Run(std::uint64_t maxFrames) {
  std::uint64_t frames = 0;
  while (!QuitRequested() && (maxFrames == 0 || frames < maxFrames)) {
    RunFrame();
    ++frames;
    // No rest follows the last requested frame, so a bounded run returns at once.
    if (maxFrames == 0 || frames < maxFrames)
      RestIfIdle();
  }
  return frames;
}

void Engine::Shutdown() {
  if (shutDown_)
    return;
  // Makes a second call harmless: the destructor calls Shutdown again after an explicit one.
  shutDown_ = true;
  // What the game wrote reaches the disk before the program ends.
  FileFlusher::Wait();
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
  // Gives -1 when there is no world, so it can be asked at any time.
  World* w = World::CurrentOrNull();
  return w ? w->ActiveScene() : -1;
}

}  // namespace kavo
