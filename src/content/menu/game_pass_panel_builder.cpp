#include "content/menu/game_pass_panel_builder.h"

#include "content/widget_kit.h"
#include "platform/ui/slider.h"
#include "profile/ranking_fields.h"
#include "shell/rounded_shape.h"

namespace kavo {

void GamePassPanelBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("game_pass");
  const MenuTexts texts = MenuContext::LoadTexts("gamepass");
  WidgetKit::Label(
      ctx, panel, "GamePassTitle", texts.Get("gamepass.title"),
      WidgetKit::Rect(layout, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {900, 90}}),
      layout.value("titleFontSize", 60.0f));
  auto level = WidgetKit::ValueLabel(
      ctx, panel, "GamePassLevel",
      WidgetKit::Rect(layout, "level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {900, 80}}),
      layout.value("levelFontSize", 52.0f));
  // A bar that fills with the level's experience: a sunken track and a green fill, both rounded,
  // readable on either theme's panel. The slider that moves the fill lies over it and cannot be
  // dragged; the bar is its sibling, so that it keeps its colours while the slider is disabled.
  const RectPlacement barRect =
      WidgetKit::Rect(layout, "slider", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -220}, {820, 60}});
  GameObject& bar = WidgetKit::Element("GamePassBar", panel, barRect)->gameObject();
  bar.AddComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.22f};
  bar.AddComponent<RoundedShape>()->radius = 30.0f;
  auto fill = WidgetKit::Element("Fill", &bar, {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
  fill->gameObject().AddComponent<Image>()->color = {0.3f, 0.78f, 0.35f, 1.0f};
  fill->gameObject().AddComponent<RoundedShape>()->radius = 30.0f;
  auto slider =
      WidgetKit::Element("GamePassSlider", panel, barRect)->gameObject().AddComponent<Slider>();
  slider->interactable = false;
  // A clear picture of its own: the slider then shows itself through the bar, not a track of its
  // own.
  WidgetKit::Picture(&slider->gameObject(), "Clear", WidgetKit::Fill(), nullptr, glm::vec4(0.0f));
  slider->fillRect = fill;
  slider->UpdateVisuals();

  GameObject& holder = level->gameObject();
  holder.SetActive(false);
  auto fields = holder.AddComponent<RankingFields>();
  fields->LevelText = level;
  fields->LevelSlider = slider;
  const std::vector<std::string> words = texts.Get("gamepass.level");
  for (std::size_t i = 0; i < fields->FieldText.size() && i < words.size(); ++i)
    fields->FieldText[i] = words[i];
  holder.SetActive(true);
}

}  // namespace kavo
