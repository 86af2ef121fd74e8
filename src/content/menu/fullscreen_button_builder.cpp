/*
 * Adds the full-screen button to the panel, with a caption that fits the window's state at build
 * time, and a FullscreenToggle that holds both captions and does the switching. The button is made
 * without an action because its listener needs the toggle, which is added to the finished button.
 */
#include "content/menu/fullscreen_button_builder.h"

#include "content/widget_kit.h"
#include "platform/ui/button.h"
#include "platform/window.h"
#include "shell/fullscreen_toggle.h"
#include "shell/lang_text.h"

namespace kavo {

void FullscreenButtonBuilder::Build(const MenuContext& ctx, const nlohmann::json& layout,
                                    const MenuTexts& texts) {
  GameObject* panel = ctx.panel.Get();
  if (!panel)
    return;
  const std::vector<std::string> on = texts.Get("fullscreen_on");
  const std::vector<std::string> off = texts.Get("fullscreen_off");
  auto button = WidgetKit::TextButton(
      ctx, panel, "FullscreenButton", Window::IsFullscreen() ? on : off,
      WidgetKit::Rect(layout, "fullscreen", WidgetKit::At({0.5f, 1}, {0, -1580}, {840, 130})), 48,
      nullptr, true);
  WidgetKit::Orient(ctx, *button, layout, "fullscreen");
  auto toggle = button->gameObject().AddComponent<FullscreenToggle>();
  if (GameObject* label = button->gameObject().FindChild("FullscreenButton Text"))
    toggle->caption = label->GetComponent<LangText>();
  toggle->onTexts = on;
  toggle->offTexts = off;
  Handle<FullscreenToggle> handle = toggle;
  button->AddListener([handle] {
    if (FullscreenToggle* t = handle.Get())
      t->Toggle();
  });
  // The button is built in either case and only hidden, so its widgets and wiring exist even where
  // full screen is not available.
  button->gameObject().SetActive(Window::Available());
}

}  // namespace kavo
