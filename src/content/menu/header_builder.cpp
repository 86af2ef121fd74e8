#include "content/menu/header_builder.h"

#include "content/menu/menu_widgets.h"

namespace kavo {

void HeaderBuilder::Build(const MenuContext& ctx) {
  const nlohmann::json layout = MenuContext::LoadPanel("header");
  const MenuTexts texts = MenuContext::LoadTexts("menu");
  GameObject* bar = ctx.panel.Get();
  MenuWidgets::PanelBackground(ctx, bar, "HeaderBackground", MenuWidgets::Fill());
  MenuWidgets::Label(
      ctx, bar, "Title", texts.Get("title"),
      MenuWidgets::Rect(layout, "title", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}),
      layout.value("titleFontSize", 64.0f));
}

}  // namespace kavo
