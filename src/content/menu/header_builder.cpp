#include "content/menu/header_builder.h"

#include "content/widget_kit.h"
#include "platform/application.h"
#include "shell/main_menu_manager.h"
#include "shell/tool_menu_controller.h"

namespace kavo {
namespace {

RectPlacement At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return {anchor, anchor, {0.5f, 0.5f}, position, size};
}

// The tool button at the header's left end opens a small panel under it: quit the game, or
// close the panel again.
void BuildToolPanel(const MenuContext& ctx, const nlohmann::json& layout, const MenuTexts& texts) {
  GameObject* bar = ctx.panel.Get();
  GameObject* canvas = ctx.canvas ? &ctx.canvas->gameObject() : bar;
  auto controller = bar->AddComponent<ToolMenuController>();
  Handle<ToolMenuController> tools = controller;
  auto toggle = [tools] {
    if (ToolMenuController* t = tools.Get())
      t->ChangeVisibility();
  };
  auto open = WidgetKit::TextButton(
      ctx, bar, "ToolsButton", texts.Get("tools"),
      WidgetKit::Rect(layout, "tools", At({0, 0.5f}, {95, 0}, {130, 130})), 56, toggle);

  // Under the panel: the whole screen dimmed, so the panel stands out over any tab in either
  // theme; a press on it closes the panel, as Close does.
  auto backdrop = WidgetKit::Element("ToolBackdrop", canvas, WidgetKit::Fill());
  GameObject& backdropObject = backdrop->gameObject();
  backdropObject.AddComponent<Image>()->color = glm::vec4(0.05f, 0.05f, 0.1f, 0.55f);
  backdropObject.AddComponent<Button>()->AddListener(toggle);

  auto panel = WidgetKit::PanelBackground(
      ctx, canvas, "ToolPanel",
      WidgetKit::Rect(layout, "toolPanel", {{0, 1}, {0, 1}, {0, 1}, {30, -220}, {480, 360}}));
  GameObject* panelObject = &panel->gameObject();
  Handle<MainMenuManager> menu = ctx.menu;
  // Where the game cannot quit (a browser page), the panel has no Quit.
  if (Application::CanQuit())
    WidgetKit::TextButton(
        ctx, panelObject, "QuitButton", texts.Get("quit"), At({0.5f, 1}, {0, -100}, {400, 130}), 52,
        [menu] {
          if (MainMenuManager* m = menu.Get())
            m->Exit();
        },
        true);
  WidgetKit::TextButton(ctx, panelObject, "CloseToolsButton", texts.Get("close"),
                        At({0.5f, 1}, {0, -260}, {400, 130}), 52, toggle, true);
  WidgetKit::Orient(ctx, *open, layout, "tools");
  WidgetKit::Orient(ctx, *panel, layout, "toolPanel");
  controller->EnableButton = Handle<GameObject>(&open->gameObject());
  controller->ToolPanel = Handle<GameObject>(panelObject);
  controller->Backdrop = Handle<GameObject>(&backdropObject);
}

}  // namespace

void HeaderBuilder::Build(const MenuContext& ctx) {
  const nlohmann::json layout = MenuContext::LoadPanel("header");
  const MenuTexts texts = MenuContext::LoadTexts("menu");
  GameObject* bar = ctx.panel.Get();
  if (!bar)
    return;
  WidgetKit::PanelBackground(ctx, bar, "HeaderBackground", WidgetKit::Fill(), 0);
  // The game's logo in the middle; its name as text when the picture is missing.
  if (auto logo =
          WidgetKit::Asset(layout.value("logo", std::string("images/logo.png")), {640, 320})) {
    auto picture = WidgetKit::Picture(
        bar, "Logo", WidgetKit::Rect(layout, "logoRect", At({0.5f, 0.5f}, {0, 0}, {340, 170})),
        logo);
    picture->preserveAspect = true;
    WidgetKit::Orient(ctx, *picture, layout, "logoRect");
  } else {
    WidgetKit::Label(
        ctx, bar, "Title", texts.Get("title"),
        WidgetKit::Rect(layout, "title", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}),
        layout.value("titleFontSize", 64.0f));
  }
  BuildToolPanel(ctx, layout, texts);
}

}  // namespace kavo
