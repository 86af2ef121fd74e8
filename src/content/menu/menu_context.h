#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "content/menu/menu_texts.h"
#include "content/theme_palette.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace kavo {

class MainMenuManager;
class OrientationLayout;

// What a builder of the menu scene receives. A builder fills `panel` (a rectangle spanning the
// whole canvas for a tab, the header bar for the header) with its widgets, reading its layout
// from LoadPanel("<panel>") and its texts from LoadTexts("<area>"):
//
//   void PacksTabBuilder::Build(const MenuContext& ctx) {
//     const nlohmann::json layout = MenuContext::LoadPanel("packs");
//     const MenuTexts texts = MenuContext::LoadTexts("packs");
//     MenuWidgets::Label(ctx, ctx.panel.Get(), "Title", texts.Get("title"),
//                        MenuWidgets::Rect(layout, "title"), 64);
//   }
//
// The panel is active while the builder runs and is shown or hidden by the tab group later, so
// components a builder adds get their creation hooks at once.
struct MenuContext {
  // The menu's screen canvas: 1080 units across the window's shorter side (1080 x 1920 upright).
  Handle<Canvas> canvas;
  Handle<GameObject> panel;       // the object this builder fills
  Handle<Camera> camera;          // the menu camera (tagged "MainCamera")
  Handle<MainMenuManager> menu;   // the menu controller
  Handle<GameObject> modelStage;  // 3D point in front of the camera where models are shown
  const ThemePalette* theme = nullptr;
  // Moves widgets that have a sideways placement when the window turns (MenuWidgets::Orient).
  Handle<OrientationLayout> orientation;

  // assets/scenes/menu/<name>.json; an empty object (logged) when missing or not an object.
  static nlohmann::json LoadPanel(const std::string& name);
  // assets/texts/<area>.json.
  static MenuTexts LoadTexts(const std::string& area) { return MenuTexts::Load(area); }
  const ThemePalette& Theme() const { return theme ? *theme : ThemePalette::Get(); }
};

}  // namespace kavo
