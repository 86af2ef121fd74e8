#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "content/menu/menu_texts.h"
#include "content/theme_palette.h"
#include "content/widget_kit.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace kavo {

class MainMenuManager;

// What a builder of the menu scene receives. A builder fills `panel` (a rectangle spanning the
// whole canvas for a tab, the header bar for the header) with its widgets, reading its layout
// from LoadPanel("<panel>") and its texts from LoadTexts("<area>"):
//
//   void PacksTabBuilder::Build(const MenuContext& ctx) {
//     const nlohmann::json layout = MenuContext::LoadPanel("packs");
//     const MenuTexts texts = MenuContext::LoadTexts("packs");
//     WidgetKit::Label(ctx, ctx.panel.Get(), "Title", texts.Get("title"),
//                      WidgetKit::Rect(layout, "title"), 64);
//   }
//
// The panel is active while the builder runs and is shown or hidden by the tab group later, so
// components a builder adds get their creation hooks at once. The theme and the orientation
// layout come with the WidgetScope: the widgets follow the theme, and those with a sideways
// placement move when the window turns (WidgetKit::Orient).
struct MenuContext : WidgetScope {
  // The menu's screen canvas: 1080 units across the window's shorter side (1080 x 1920 upright).
  Handle<Canvas> canvas;
  Handle<GameObject> panel;       // the object this builder fills
  Handle<Camera> camera;          // the menu camera (tagged "MainCamera")
  Handle<MainMenuManager> menu;   // the menu controller
  Handle<GameObject> modelStage;  // 3D point in front of the camera where models are shown

  // assets/scenes/menu/<name>.json; an empty object (logged) when missing or not an object.
  static nlohmann::json LoadPanel(const std::string& name);
  // assets/texts/<area>.json.
  static MenuTexts LoadTexts(const std::string& area) { return MenuTexts::Load(area); }
};

}  // namespace kavo
