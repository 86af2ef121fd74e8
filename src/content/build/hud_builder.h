#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "building/build_scene_framing.h"
#include "building/color_patterns.h"
#include "building/count_text_field.h"
#include "content/build/camera_builder.h"
#include "content/menu/menu_texts.h"
#include "content/widget_kit.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "shell/orientation_layout.h"

namespace kavo {

class KavoSet;

// The build scene's heads-up display, from the section "hud" of its file (and the colours'
// patterns, "colorPatterns"): the canvas "HUD" with its orientation layout, and under "HUD
// Controls" the bar with the timer, the piece count and the reward, the set's name, the coins,
// the next brick's colour with its name, the buttons Find, Theme, Restart and Menu, the zoom's
// + and - (pressing the rig's zoom); then the search marker. Every widget's place is data:
// "hud"."<widget>" as a placement (anchor, position, size), and "hud"."landscape"."<button>" where
// a button moves when the window lies on its side.
class HudBuilder {
 public:
  struct Hud {
    Handle<GameObject> canvasObject;
    Handle<OrientationLayout> orientation;
    Handle<GameObject> controls;  // "HUD Controls": what the auto-build buttons join
    Handle<RectTransform> bar;
    Handle<CountTextField> timer, pieces, reward;
    Handle<GameObject> colorFrame;
    Handle<Image> colorImage;
    std::shared_ptr<ColorPatterns> patterns;  // only with the colour patterns on
    Handle<Button> search, theme, reset, menu;
    Handle<Button> zoomIn, zoomOut;
    Handle<RectTransform> marker;
  };

  // The look of the display's buttons, which the results card's buttons share.
  static ButtonLook ControlLook();
  static Hud Build(const nlohmann::json& scene, const CameraBuilder::Rig& rig,
                   const MenuTexts& texts, const KavoSet* set);
  // The interface round the free part of the screen, upright and sideways, for the framing:
  // the display's widgets and the auto-build buttons when they have joined it.
  static void FramingEdges(const Hud& hud, BuildSceneFraming::Edges& portrait,
                           BuildSceneFraming::Edges& landscape);
};

}  // namespace kavo
