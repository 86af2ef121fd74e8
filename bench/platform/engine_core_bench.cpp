#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"

namespace kavo {
namespace {

class EmptyFrameHook : public ComponentT<EmptyFrameHook> {
 public:
  void OnFrame() override { benchmark::DoNotOptimize(this); }
};

class Plain : public ComponentT<Plain> {
 public:
  Handle<GameObject> sibling;
  int value = 0;
};

std::unique_ptr<Engine> MakeEngine() {
  Log::SetEcho(false);
  auto engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
  SceneManager::Register(0, [] {});
  engine->Start(0);
  return engine;
}

// One frame over 10,000 objects that each have an empty per-frame hook; report per object.
void BM_FrameLoopPerObject(benchmark::State& state) {
  auto engine = MakeEngine();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i)
    GameObject::Create("o")->AddComponent<EmptyFrameHook>();
  engine->RunFrame();
  for (auto _ : state)
    engine->RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameLoopPerObject)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Cloning a tree of 1,000 objects (a root with 999 children, each with a component that refers
// to its neighbour), then destroying the clone.
void BM_Clone1000ObjectTree(benchmark::State& state) {
  auto engine = MakeEngine();
  auto tmpl = GameObject::CreateTemplate("Model");
  Handle<GameObject> previous = tmpl;
  for (int i = 0; i < 999; ++i) {
    auto child = GameObject::Create("Brick", tmpl.Get());
    child->AddComponent<Plain>()->sibling = previous;
    previous = child;
  }
  for (auto _ : state) {
    auto clone = GameObject::Clone(*tmpl);
    benchmark::DoNotOptimize(clone.Get());
    state.PauseTiming();
    Destroy(clone);
    engine->RunFrame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Clone1000ObjectTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavo
