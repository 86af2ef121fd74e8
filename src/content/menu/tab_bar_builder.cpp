/*
 * Fills the menu's tab bar by walking the group's tabs and making one button for each, in the same
 * order. A tab's name decides its caption key, its icon, whether it carries a count badge, and
 * what a tap passes to ShowTab. The buttons share one animator controller, whose tracks find the
 * "Marker" and "Highlight" children by name, so those names must match between the clips and
 * Build. Each finished button is written back to its entry in the group, so the tabs must be in
 * the group before Build runs.
 */
#include "content/menu/tab_bar_builder.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "content/widget_kit.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/tab_badge.h"
#include "shell/themed_graphic.h"

namespace kavo {
namespace {

// Normal: resting size, marker hidden. Selected: a little larger, marker shown.
std::shared_ptr<const AnimatorController> TabButtonController() {
  // Built on the first call and then shared by all the tab buttons; only the Animator component
  // belongs to a single button.
  static const std::shared_ptr<const AnimatorController> controller = [] {
    auto normal = std::make_shared<AnimationClip>();
    normal->name = "Normal";
    // An empty path animates the button itself, any other path the child of that name. One key at
    // time 0 makes a constant pose.
    normal->AddTrack("", AnimatedProperty::LocalScale, {{0.0f, glm::vec4(1, 1, 1, 0)}});
    normal->AddTrack("Marker", AnimatedProperty::Alpha, {{0.0f, glm::vec4(0)}});
    auto selected = std::make_shared<AnimationClip>();
    selected->name = "Selected";
    // The button grows by 5% and the highlight fades in over the same 0.12 seconds, while the
    // marker has its full alpha from the first key.
    selected->AddTrack("", AnimatedProperty::LocalScale,
                       {{0.0f, glm::vec4(1, 1, 1, 0)}, {0.12f, glm::vec4(1.05f, 1.05f, 1, 0)}});
    selected->AddTrack("Marker", AnimatedProperty::Alpha, {{0.0f, glm::vec4(1)}});
    normal->AddTrack("Highlight", AnimatedProperty::Alpha, {{0.0f, glm::vec4(0)}});
    selected->AddTrack("Highlight", AnimatedProperty::Alpha,
                       {{0.0f, glm::vec4(0)}, {0.12f, glm::vec4(0.45f)}});
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("IsSelected");
    c->AddState("Normal", normal);
    c->AddState("Selected", selected);
    // The two conditions are opposites of one bool, so setting "IsSelected" is enough to move a
    // button either way.
    c->AddTransition({"Normal", "Selected", {{"IsSelected", AnimatorConditionMode::If}}});
    c->AddTransition({"Selected", "Normal", {{"IsSelected", AnimatorConditionMode::IfNot}}});
    return c;
  }();
  return controller;
}

// Each tab's icon, from the game's own pictures.
const std::map<std::string, std::string> kIcons = {
    {"Collection", "images/icons/set.png"},  {"Packs", "images/icons/pack.png"},
    {"Shop", "images/icons/coins.png"},      {"Rewards", "images/quality/legendary.png"},
    {"Options", "images/category/tech.png"},
};

// A count at the tab's upper right corner, shown while something waits on that tab: a disc in
// a ring of another colour, so that it stands out on a button of any colour in either theme.
void AddBadge(const MenuContext& ctx, GameObject& tab, TabBadge::Kind kind) {
  const ThemeColors& light = ctx.Theme().light;
  const ThemeColors& dark = ctx.Theme().dark;
  // Stores the colours of both themes on the object and applies them at once, so the light colour
  // each part is created with is only a starting value.
  auto themed = [](GameObject& object, glm::vec4 lightColor, glm::vec4 darkColor) {
    auto t = object.AddComponent<ThemedGraphic>();
    t->lightColor = lightColor;
    t->darkColor = darkColor;
    t->Apply();
  };
  // Anchored to the tab's upper right corner, with its centre 30 left of it and 22 below. The
  // radius of 31 is half the size, which makes the rounded square a circle; the 52 wide disc on it
  // leaves a ring 5 wide.
  auto ring =
      WidgetKit::Picture(&tab, "Badge", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -22}, {62, 62}},
                         WidgetKit::Rounded({62, 62}, 31.0f), light.badgeRing);
  GameObject& badge = ring->gameObject();
  themed(badge, light.badgeRing, dark.badgeRing);
  auto dot = WidgetKit::Picture(&badge, "Disc",
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {52, 52}},
                                WidgetKit::Rounded({52, 52}, 26.0f), light.badge);
  themed(dot->gameObject(), light.badge, dark.badge);
  auto label = GameObject::Create("Count", &badge);
  label->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto text = label->AddComponent<Text>();
  text->fontSize = 32;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = light.badgeText;
  // The number must not catch the pointer, or it could keep a tap from the button beneath it.
  text->raycastTarget = false;
  themed(*label, light.badgeText, dark.badgeText);
  // The counter sits on the tab and not on the badge, so it stays active even while the badge
  // object is switched off. Its fields are filled before the first Refresh.
  auto counter = tab.AddComponent<TabBadge>();
  counter->kind = kind;
  counter->badge = Handle<GameObject>(&badge);
  counter->count = text;
  counter->Refresh();
}

// Turns a tab name into the end of its text key: "Packs" gives "tab_packs". The cast to unsigned
// char is needed because tolower is undefined for negative char values.
std::string Lower(std::string s) {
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
  WidgetKit::PanelBackground(ctx, bar, "TabBarBackground", WidgetKit::Fill(), 0);
  // A float, so that the shares below are not cut to whole numbers. With no tabs it is 0, but then
  // the loop never divides by it.
  const auto count = static_cast<float>(group.tabs.size());
  const float fontSize = layout.value("fontSize", 40.0f);
  // The tap handler keeps this handle instead of a reference, so a tap after the manager is gone
  // does nothing.
  Handle<TabGroupManager> tabs(&group);
  for (std::size_t i = 0; i < group.tabs.size(); ++i) {
    const std::string name = group.tabs[i].name;
    // Equal shares of the bar, a small gap between buttons.
    const float left = static_cast<float>(i) / count;
    // With five tabs, the third one (i = 2) runs from 0.4 to 0.6 of the bar's width.
    const float right = static_cast<float>(i + 1) / count;
    const RectPlacement rect{{left, 0}, {right, 1}, {0.5f, 0.5f}, {0, 0}, {-36, -36}};
    auto button = WidgetKit::TextButton(
        ctx, bar, name + "TabButton", texts.Get("tab_" + Lower(name)), rect, fontSize,
        [tabs, name] {
          if (TabGroupManager* g = tabs.Get())
            g->ShowTab(name);
        },
        true);
    GameObject& object = button->gameObject();
    // Selected, the tab lights up in the accent colour under its icon and caption.
    auto highlight = WidgetKit::Picture(&object, "Highlight", WidgetKit::Fill(),
                                        WidgetKit::Rounded({200, 150}, 30.0f),
                                        ctx.Theme().accent * glm::vec4(1, 1, 1, 0.45f));
    // Siblings draw in order, so the highlight has to come first or it would cover the caption.
    highlight->gameObject().SetAsFirstSibling();
    // The icon above the caption; the caption keeps the lower part.
    // Both share the button's height, so that a lower bar (a window on its side) keeps them
    // apart.
    if (auto it = kIcons.find(name); it != kIcons.end())
      WidgetKit::Picture(&object, "Icon", {{0, 0.44f}, {1, 1}, {0.5f, 0.5f}, {0, -2}, {0, -8}},
                         WidgetKit::Asset(it->second, {128, 128}))
          ->preserveAspect = true;
    // The caption is found by its object name, which must stay in step with the name given to
    // TextButton above.
    if (GameObject* caption = object.FindChild(name + "TabButton Text"))
      if (auto rt = caption->GetComponent<RectTransform>())
        rt->Set({0, 0}, {1, 0.46f}, {0.5f, 0.5f}, {0, 2}, {-12, 0});
    // A strip 10 high over the middle 60% of the button's width, 6 above its lower edge.
    WidgetKit::Picture(&object, "Marker", {{0.2f, 0}, {0.8f, 0}, {0.5f, 0}, {0, 6}, {0, 10}},
                       nullptr, ctx.Theme().accent);
    if (name == "Rewards" || name == "Packs")
      AddBadge(ctx, object, name == "Rewards" ? TabBadge::Kind::Rewards : TabBadge::Kind::Packs);
    // Added once "Highlight" and "Marker" exist, since the controller's tracks refer to them.
    object.AddComponent<Animator>()->controller = TabButtonController();
    group.tabs[i].buttonObject = Handle<GameObject>(&object);
  }
}

}  // namespace kavo
