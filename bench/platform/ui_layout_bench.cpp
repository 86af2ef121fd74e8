/*
 * Times a full layout pass over a scrolling menu, once with nothing changed and once with one row
 * resized before each pass. The MenuCanvas constructor builds the tree on a headless engine and
 * runs a first LayoutAll, so both loops start from a menu already laid out. Row heights feed the
 * vertical group, and the group's preferred height feeds the content's size fitter, so a change in
 * one row reaches beyond that row.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vertical_layout_group.h"

namespace kavo {
namespace {

// A menu-sized canvas: a scroll view whose content stacks 100 rows of an image, two labels and
// a button, the content sized by its rows.
struct MenuCanvas {
  // Declared first and so destroyed last, after the UI system and the row handles that belong to
  // its world.
  std::unique_ptr<Engine> engine;
  std::shared_ptr<UiSystem> ui;
  std::vector<Handle<RectTransform>> rows;

  MenuCanvas() {
    Log::SetEcho(false);
    Input::Reset();
    engine = std::make_unique<Engine>(std::make_unique<HeadlessBackend>());
    SceneManager::Register(0, [] {});
    engine->Start(0);
    ui = UiSystem::Install(engine->world());
    auto canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto view = GameObject::Create("Scroll", canvas.Get());
    view->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, -300});
    view->AddComponent<Image>();
    auto scroll = view->AddComponent<ScrollView>();
    auto content = GameObject::Create("Content", view.Get());
    auto crt = content->AddComponent<RectTransform>();
    // The content starts with no height of its own; the fitter below supplies it from the rows. At
    // 120 high with gaps of 8, they need 100 * 120 + 99 * 8 = 12792.
    crt->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    scroll->content = crt;
    auto group = content->AddComponent<VerticalLayoutGroup>();
    group->spacing = 8;
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    content->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 100; ++i) {
      auto row = GameObject::Create("Row", content.Get());
      auto rt = row->AddComponent<RectTransform>();
      rt->SetSize({800, 120});
      row->AddComponent<Image>();
      auto icon = GameObject::Create("Icon", row.Get());
      icon->AddComponent<RectTransform>()->Set({0, 0}, {0, 1}, {0, 0.5f}, {10, 0}, {100, -20});
      icon->AddComponent<Image>();
      // The two labels share the row's height through their vertical anchors: 0 to 0.5 for the
      // first and 0.5 to 1 for the second.
      for (int l = 0; l < 2; ++l) {
        auto label = GameObject::Create(l ? "Reward" : "Title", row.Get());
        label->AddComponent<RectTransform>()->Set({0, 0.5f * l}, {1, 0.5f + 0.5f * l}, {0, 0},
                                                  {130, 0}, {-300, 0});
        label->AddComponent<Text>()->text = "Build 3 sets";
      }
      auto claim = GameObject::Create("Claim", row.Get());
      claim->AddComponent<RectTransform>()->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0},
                                                {150, 80});
      claim->AddComponent<Image>();
      claim->AddComponent<Button>();
      // Kept so that a benchmark can resize a row without searching the tree for it.
      rows.push_back(rt);
    }
    // Does the first, complete layout here, outside the timed loops; otherwise the first iteration
    // would pay for it.
    ui->LayoutAll();
  }
};

void BM_UiLayoutUnchanged(benchmark::State& state) {
  MenuCanvas menu;
  for (auto _ : state)
    menu.ui->LayoutAll();
}
BENCHMARK(BM_UiLayoutUnchanged);

// Row 50 is in the middle of the stack, so 49 rows below it have to shift when its height changes,
// and the content grows or shrinks by 20.
void BM_UiLayoutOneRowChanged(benchmark::State& state) {
  MenuCanvas menu;
  float height = 120;
  for (auto _ : state) {
    // Alternating between 140 and 120 makes every SetSize a real change. Both values are exact as
    // floats, so the equality test is reliable.
    height = height == 120 ? 140 : 120;
    menu.rows[50]->SetSize({800, height});
    menu.ui->LayoutAll();
  }
}
BENCHMARK(BM_UiLayoutOneRowChanged);

}  // namespace
}  // namespace kavo
