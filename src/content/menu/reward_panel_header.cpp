/*
 * Makes the title, countdown caption and countdown value at the top of a panel, from a layout and
 * texts its caller has already loaded. Only the value label is returned, since the caller has to
 * drive the time shown in it.
 */
#include "content/menu/reward_panel_header.h"

#include "content/widget_kit.h"

namespace kavo {
namespace {

// With equal anchors the size is absolute: the default title, centred 70 below the top and 100
// high, covers 20 to 120 below it.
RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

}  // namespace

Handle<Text> RewardPanelHeader::Build(const MenuContext& ctx, const nlohmann::json& layout,
                                      const MenuTexts& texts, const std::string& name,
                                      const std::string& titleKey, const std::string& captionKey) {
  GameObject* panel = ctx.panel.Get();
  const float fontSize = layout.value("fontSize", 44.0f);
  auto title =
      WidgetKit::FittedLabel(ctx, panel, name + "Title", texts.Get(titleKey),
                             WidgetKit::Rect(layout, "title", At({0.5f, 1}, {0, -70}, {900, 100})),
                             layout.value("titleFontSize", 64.0f));
  WidgetKit::Orient(ctx, *title, layout, "title");
  // Caption and value are centred as a pair by default: the caption covers -380 to 140 around the
  // middle, the value 120 to 380.
  auto caption = WidgetKit::FittedLabel(
      ctx, panel, name + "Caption", texts.Get(captionKey),
      WidgetKit::Rect(layout, "countdownCaption", At({0.5f, 1}, {-120, -160}, {520, 70})),
      fontSize);
  WidgetKit::Orient(ctx, *caption, layout, "countdownCaption");
  auto countdown = WidgetKit::ValueLabel(
      ctx, panel, name + "Countdown",
      WidgetKit::Rect(layout, "countdown", At({0.5f, 1}, {250, -160}, {260, 70})), fontSize);
  WidgetKit::Orient(ctx, *countdown, layout, "countdown");
  return countdown;
}

}  // namespace kavo
