/*
 * Lays out a panel's title and, below it, a caption beside an empty countdown label, which is
 * returned for the caller to drive. Each placement comes from the layout, with a default here and
 * an optional sideways variant.
 */
#include "content/menu/reward_panel_header.h"

#include "content/menu/menu_widgets.h"

namespace kavo {
namespace {

RectSpec At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

}  // namespace

Handle<Text> RewardPanelHeader::Build(const MenuContext& ctx, const nlohmann::json& layout,
                                      const MenuTexts& texts, const std::string& name,
                                      const std::string& titleKey, const std::string& captionKey) {
  GameObject* panel = ctx.panel.Get();
  const float fontSize = layout.value("fontSize", 44.0f);
  auto title = MenuWidgets::FittedLabel(
      ctx, panel, name + "Title", texts.Get(titleKey),
      MenuWidgets::Rect(layout, "title", At({0.5f, 1}, {0, -70}, {900, 100})),
      layout.value("titleFontSize", 64.0f));
  MenuWidgets::Orient(ctx, *title, layout, "title");
  auto caption = MenuWidgets::FittedLabel(
      ctx, panel, name + "Caption", texts.Get(captionKey),
      MenuWidgets::Rect(layout, "countdownCaption", At({0.5f, 1}, {-120, -160}, {520, 70})),
      fontSize);
  MenuWidgets::Orient(ctx, *caption, layout, "countdownCaption");
  // Untranslated, since its text is written at run time. By default it shares the caption's
  // height, -160, and the two together span -380 to 380, which centres the line under the title.
  auto countdown = MenuWidgets::ValueLabel(
      ctx, panel, name + "Countdown",
      MenuWidgets::Rect(layout, "countdown", At({0.5f, 1}, {250, -160}, {260, 70})), fontSize);
  MenuWidgets::Orient(ctx, *countdown, layout, "countdown");
  return countdown;
}

}  // namespace kavo
