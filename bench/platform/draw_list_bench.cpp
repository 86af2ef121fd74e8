/*
 * Times how long it takes to turn a hand-built interface tree into draw commands, at 20 and 200
 * rows, so the growth per row shows. The engine, the tree and one full frame are set up before the
 * timed loop, which then writes the same unchanged world into one list again and again.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/draw_list_writer.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace kavo {
namespace {

// Writing one frame's draw list of a menu-sized canvas: a scroll view of rows, each a button
// face, an icon and a two-word label, with fonts measured at a fixed width per letter.
void BM_WriteDrawList(benchmark::State& state) {
  Log::SetEcho(false);
  // The library may call this function several times per row count, so the shared input state is
  // reset and a new engine built on each call.
  Input::Reset();
  Input::SetScreen(1080, 1920, 420.0f);
  auto engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
  SceneManager::Register(0, [] {});
  engine->Start(0);
  UiSystem::Install(engine->world());
  auto root = GameObject::Create("Canvas");
  root->AddComponent<Canvas>();
  auto view = GameObject::Create("Scroll", root.Get());
  view->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto scroll = view->AddComponent<ScrollView>();
  scroll->viewport = view->GetComponent<RectTransform>();
  auto content = GameObject::Create("Content", view.Get());
  scroll->content = content->AddComponent<RectTransform>();
  scroll->content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  const int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) {
    auto row = GameObject::Create("Row", content.Get());
    // Rows are 110 high at a step of 120, leaving gaps of 10: row 3 sits at -360.
    row->AddComponent<RectTransform>()->Set({0, 1}, {1, 1}, {0.5f, 1},
                                            {0, -120.0f * static_cast<float>(i)}, {0, 110});
    row->AddComponent<Image>();
    row->AddComponent<Button>();
    auto icon = GameObject::Create("Icon", row.Get());
    icon->AddComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {20, 0}, {90, -20});
    icon->AddComponent<Image>();
    auto label = GameObject::Create("Label", row.Get());
    // The label spans the row less 160, shifted right by 60, so it starts 140 from the left edge,
    // clear of the icon that ends at 110.
    label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-160, 0});
    label->AddComponent<Text>()->text = "Row " + std::to_string(i);
  }
  engine->RunFrame();
  FontMetrics fonts;
  fonts.measure = [](std::string_view text, float size, bool) {
    // Counts bytes, so "Row 7" at size 40 measures 5 * 40 * 0.55 = 110.
    return static_cast<float>(text.size()) * size * 0.55f;
  };
  DrawListWriter writer;
  DrawList list;
  for (auto _ : state) {
    writer.Write(engine->world(), 1080, 1920, fonts, list);
    benchmark::DoNotOptimize(list.Size());
  }
  state.counters["commands"] = static_cast<double>(list.Size());
  // Counts rows as items, making the reported rate comparable between the two sizes.
  state.SetItemsProcessed(state.iterations() * rows);
  engine->Shutdown();
}
BENCHMARK(BM_WriteDrawList)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavo
