/*
 * Times pointer hit tests on a canvas of rows and steps of a particle system, each on a headless
 * engine started by MakeEngine. The loops call HitTest or Step directly and run no engine frames.
 * Both hit-test benchmarks build the same kind of rows, but one changes a row's scale before every
 * test, so the gap between them at 200 rows shows what a change costs.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

std::unique_ptr<Engine> MakeEngine() {
  Log::SetEcho(false);
  Input::Reset();
  auto engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
  // Start(0) needs a registered scene; an empty loader leaves the world to the benchmark's own
  // objects.
  SceneManager::Register(0, [] {});
  engine->Start(0);
  return engine;
}

// A menu-sized canvas: rows of buttons with an image and a label each, hit-tested at a point.
void BM_UiHitTest(benchmark::State& state) {
  auto engine = MakeEngine();
  auto ui = UiSystem::Install(engine->world());
  auto canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) {
    auto row = GameObject::Create("Row", canvas.Get());
    auto rt = row->AddComponent<RectTransform>();
    // The offset falls by 40 for each row, matching the height of 40, so rows stack edge to edge:
    // row 3 is at -120.
    rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -40.0f * static_cast<float>(i)}, {0, 40});
    row->AddComponent<Image>();
    row->AddComponent<Button>();
    auto icon = GameObject::Create("Icon", row.Get());
    icon->AddComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {40, 0});
    icon->AddComponent<Image>();
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(ui->HitTest({540, 20}));
  // Each row brings two images, its own and its icon's, so 200 rows count as 400 items per
  // iteration.
  state.SetItemsProcessed(state.iterations() * rows * 2);
}
BENCHMARK(BM_UiHitTest)->Arg(20)->Arg(200);

// The same while one row moves before every test, so each test rebuilds what it caches.
void BM_UiHitTestWhileMoving(benchmark::State& state) {
  auto engine = MakeEngine();
  auto ui = UiSystem::Install(engine->world());
  auto canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  Handle<RectTransform> first;
  for (int i = 0; i < 200; ++i) {
    auto row = GameObject::Create("Row", canvas.Get());
    auto rt = row->AddComponent<RectTransform>();
    rt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -40.0f * static_cast<float>(i)}, {0, 40});
    row->AddComponent<Image>();
    row->AddComponent<Button>();
    auto icon = GameObject::Create("Icon", row.Get());
    icon->AddComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {40, 0});
    icon->AddComponent<Image>();
    // The handle is empty until the first row is stored, so later rows leave it alone.
    if (!first)
      first = rt;
  }
  float x = 0;
  for (auto _ : state) {
    // Flips between 1 and 0, so the vertical scale goes 2, 1, 2 and every iteration writes a value
    // that differs from the last one.
    x = x == 0 ? 1 : 0;
    first->transform().SetLocalScale({1, 1 + x, 1});
    benchmark::DoNotOptimize(ui->HitTest({540, 20}));
  }
}
BENCHMARK(BM_UiHitTestWhileMoving);

// Keeps the number of live particles constant while timing. The limit is raised to the requested
// count before Emit makes them all at once, the emission rate is zero so none are added, and the
// lifetime of 1e6 seconds would take 60 million steps of 1/60 to run out. Colour over lifetime is
// switched on so that a step has that work to do as well.
void BM_ParticleStep(benchmark::State& state) {
  auto engine = MakeEngine();
  auto ps = GameObject::Create("cool2")->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 1e6f;
  ps->main.maxParticles = static_cast<int>(state.range(0));
  ps->emission.rateOverTime = 0;
  ps->colorOverLifetime.enabled = true;
  ps->Emit(static_cast<int>(state.range(0)));
  for (auto _ : state)
    ps->Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace kavo
