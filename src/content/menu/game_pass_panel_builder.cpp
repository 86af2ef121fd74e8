#include "content/menu/game_pass_panel_builder.h"

#include "content/menu/menu_widgets.h"
#include "platform/ui/slider.h"
#include "profile/ranking_fields.h"

namespace kavo {

void GamePassPanelBuilder::Build(const MenuContext& ctx) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const nlohmann::json layout = MenuContext::LoadPanel("game_pass");
  const MenuTexts texts = MenuContext::LoadTexts("gamepass");
  MenuWidgets::Label(
      ctx, panel, "GamePassTitle", texts.Get("gamepass.title"),
      MenuWidgets::Rect(layout, "title", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -20}, {900, 90}}),
      layout.value("titleFontSize", 60.0f));
  auto level = MenuWidgets::ValueLabel(
      ctx, panel, "GamePassLevel",
      MenuWidgets::Rect(layout, "level", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -120}, {900, 80}}),
      layout.value("levelFontSize", 52.0f));
  auto slider = MenuWidgets::Element(
                    "GamePassSlider", panel,
                    MenuWidgets::Rect(layout, "slider",
                                      {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -220}, {820, 60}}))
                    ->gameObject()
                    .AddComponent<Slider>();
  slider->interactable = false;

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
