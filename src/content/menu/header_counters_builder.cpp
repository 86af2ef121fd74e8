/*
 * Fills the header bar with three icon-and-number groups and prepares the icon waves for the first
 * two. Build makes each group through MakeCounter and hands its label to the field component added
 * beside it. It then gives the effect manager on the header two parallel lists, spawn points and
 * icon templates, matched by index. The templates come from a cache that outlasts a single build.
 */
#include "content/menu/header_counters_builder.h"

#include "content/effect_icons.h"
#include "content/widget_kit.h"
#include "profile/canvas_coin_manager.h"
#include "profile/coin_field.h"
#include "profile/packs_field.h"
#include "profile/pieces_field.h"

namespace kavo {
namespace {

struct Counter {
  GameObject* group;
  Handle<Text> label;
};

// The coin and pack icons of the waves are templates, outside every scene: made once per running
// world and kept, instead of two more at every return to the menu.
struct WaveIcons {
  World* world = nullptr;
  float size = 0.0f;
  glm::vec2 rise{0.0f};
  float seconds = 0.0f;
  Handle<GameObject> icons[2];
};

// Both icons are made together, so the call for index 0 fills the cache and the call for index 1,
// with the same arguments, finds it ready. The index must be 0 or 1.
Handle<GameObject> WaveIcon(int index, float size, glm::vec2 rise, float seconds) {
  static WaveIcons kept;
  World* world = World::CurrentOrNull();
  const bool same = kept.world == world && kept.size == size && kept.rise == rise &&
                    kept.seconds == seconds && kept.icons[0] && kept.icons[1];
  if (!same) {
    // Overwriting the handles would leave this world's old templates behind, so they are destroyed
    // first; handles from another world are simply replaced.
    if (kept.world == world)
      for (const Handle<GameObject>& icon : kept.icons)
        if (GameObject* old = icon.Get())
          GameObject::Destroy(old);
    kept = WaveIcons{world, size, rise, seconds, {}};
    kept.icons[0] =
        EffectIcons::IconTemplate("CoinIcon", EffectIcons::CoinSprite(), size, rise, seconds);
    kept.icons[1] =
        EffectIcons::IconTemplate("PackIcon", EffectIcons::PackSprite(), size, rise, seconds);
  }
  return kept.icons[index];
}

// An icon with its number to the right, as one group.
Counter MakeCounter(const MenuContext& ctx, const nlohmann::json& layout, const std::string& key,
                    std::shared_ptr<Sprite> icon, RectPlacement fallback) {
  const float iconSize = layout.value("iconSize", 62.0f);
  const RectPlacement rect = WidgetKit::Rect(layout, key, fallback);
  GameObject* group = &WidgetKit::Element(key + "Counter", ctx.panel.Get(), rect)->gameObject();
  WidgetKit::Picture(group, key + "Icon",
                     {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {iconSize, iconSize}},
                     std::move(icon));
  // The label stretches with the group, less the icon's width and 8 units. With the default 62 in
  // a group 200 wide it is 130 wide and starts at 74, 12 past the icon.
  auto label = WidgetKit::ValueLabel(
      ctx, group, key + "Value",
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {iconSize * 0.5f + 8.0f, 0}, {-iconSize - 8.0f, 0}},
      layout.value("fontSize", 46.0f));
  label->alignment = TextAnchor::MiddleLeft;
  return {group, label};
}

}  // namespace

void HeaderCountersBuilder::Build(const MenuContext& ctx) {
  GameObject* header = ctx.panel.Get();
  if (!header)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("header_counters");
  // Both anchors are one point, so the position runs from that point of the header to the
  // counter's centre: coins at x 160 span 60 to 260 from the left edge.
  const auto at = [](glm::vec2 anchor, glm::vec2 position) {
    return RectPlacement{anchor, anchor, {0.5f, 0.5f}, position, {200, 90}};
  };
  const Counter coins =
      MakeCounter(ctx, layout, "coins", EffectIcons::CoinSprite(), at({0, 0.5f}, {160, -10}));
  const Counter packs =
      MakeCounter(ctx, layout, "packs", EffectIcons::PackSprite(), at({1, 0.5f}, {-275, -10}));
  const Counter pieces =
      MakeCounter(ctx, layout, "pieces", EffectIcons::PieceSprite(), at({1, 0.5f}, {-100, -10}));
  coins.group->AddComponent<CoinField>()->text = coins.label;
  packs.group->AddComponent<PacksField>()->text = packs.label;
  pieces.group->AddComponent<PiecesField>()->text = pieces.label;

  // The waves start below each counter and rise into it.
  glm::vec2 offset(0.0f, -760.0f);
  if (auto it = layout.find("waveFrom"); it != layout.end() && it->is_array() && it->size() == 2 &&
                                         (*it)[0].is_number() && (*it)[1].is_number())
    offset = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  const float size = layout.value("waveIconSize", 72.0f);
  const float seconds = layout.value("waveSeconds", 0.8f);
  auto effects = header->AddComponent<CanvasCoinManager>();
  int index = 0;
  // The order must match the icons in WaveIcon: 0 for coins, 1 for packs.
  for (const Counter* counter : {&coins, &packs}) {
    const RectTransform* target = counter->group->GetComponent<RectTransform>().Get();
    // Sharing the counter's anchors makes the offset count from the counter itself: by default
    // coins at (160, -10) spawn at (160, -770), and the negated offset, (0, 760), is the way back
    // up.
    RectPlacement spawn{target->AnchorMin(),
                        target->AnchorMax(),
                        {0.5f, 0.5f},
                        target->AnchoredPosition() + offset,
                        {size, size}};
    effects->coinSpawners.push_back(
        WidgetKit::Element("WaveSpawner" + std::to_string(index), header, spawn));
    effects->coinPrefabs.push_back(WaveIcon(index, size, -offset, seconds));
    ++index;
  }
}

}  // namespace kavo
