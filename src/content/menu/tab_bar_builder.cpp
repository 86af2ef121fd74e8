/*
 * Lays out one button per tab across the bar and ties each to its tab in the group. The group must
 * already hold its tabs, since their number sets the button widths and their names give the object
 * names, text keys and press targets. Each button gets its own Animator over one shared
 * controller, and its handle is written back to the tab so that the group can reach it.
 */
#include "content/menu/tab_bar_builder.h"

#include <cctype>
#include <memory>

#include "content/menu/menu_widgets.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"

namespace kavo {
namespace {

// Normal: resting size, marker hidden. Selected: a little larger, marker shown.
std::shared_ptr<const AnimatorController> TabButtonController() {
  // Built once and shared as const by every button; which state a button is in belongs to its own
  // Animator.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto normal = std::make_shared<AnimationClip>();
    normal->name = "Normal";
    // The empty path is the button itself, while "Marker" must match the name of the child picture
    // that Build adds.
    normal->AddTrack("", AnimatedProperty::LocalScale, {{0.0f, glm::vec4(1, 1, 1, 0)}});
    normal->AddTrack("Marker", AnimatedProperty::Alpha, {{0.0f, glm::vec4(0)}});
    auto selected = std::make_shared<AnimationClip>();
    selected->name = "Selected";
    // Grows by 5% over 0.12 seconds, while the marker is lit from the first frame.
    selected->AddTrack("", AnimatedProperty::LocalScale,
                       {{0.0f, glm::vec4(1, 1, 1, 0)}, {0.12f, glm::vec4(1.05f, 1.05f, 1, 0)}});
    selected->AddTrack("Marker", AnimatedProperty::Alpha, {{0.0f, glm::vec4(1)}});
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("IsSelected");
    c->AddState("Normal", normal);
    c->AddState("Selected", selected);
    c->AddTransition({"Normal", "Selected", {{"IsSelected", AnimatorConditionMode::If}}});
    c->AddTransition({"Selected", "Normal", {{"IsSelected", AnimatorConditionMode::IfNot}}});
    return c;
  }();
  return controller;
}

std::string Lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void TabBarBuilder::Build(const MenuContext& ctx, TabGroupManager& group) {
  GameObject* bar = ctx.panel.Get();
  if (!bar)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("tab_bar");
  const MenuTexts texts = MenuContext::LoadTexts("menu");
  MenuWidgets::PanelBackground(ctx, bar, "TabBarBackground", MenuWidgets::Fill(), 0);
  // An empty group gives 0 here, but then the loop below never divides by it.
  const auto count = static_cast<float>(group.tabs.size());
  const float fontSize = layout.value("fontSize", 40.0f);
  Handle<TabGroupManager> tabs(&group);
  for (std::size_t i = 0; i < group.tabs.size(); ++i) {
    const std::string name = group.tabs[i].name;
    // Equal shares of the bar, a small gap between buttons.
    const float left = static_cast<float>(i) / count;
    const float right = static_cast<float>(i + 1) / count;
    const RectSpec rect{{left, 0}, {right, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36}};
    // A tab named "Shop" becomes "ShopTabButton" with the text "tab_shop". The press handler
    // copies name and handle, since both must outlive this loop.
    auto button = MenuWidgets::TextButton(
        ctx, bar, name + "TabButton", texts.Get("tab_" + Lower(name)), rect, fontSize,
        [tabs, name] {
          if (TabGroupManager* g = tabs.Get())
            g->ShowTab(name);
        },
        true);
    GameObject& object = button->gameObject();
    MenuWidgets::Picture(&object, "Marker", {{0.2f, 0}, {0.8f, 0}, {0.5f, 0}, {0, 6}, {0, 10}},
                         nullptr, ctx.Theme().accent);
    object.AddComponent<Animator>()->controller = TabButtonController();
    group.tabs[i].buttonObject = Handle<GameObject>(&object);
  }
}

}  // namespace kavo
