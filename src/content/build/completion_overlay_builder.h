#pragma once

#include <nlohmann/json.hpp>

#include "building/build_camera_zoom.h"
#include "building/build_scene_framing.h"
#include "building/completion_card_layout.h"
#include "building/completion_moment.h"
#include "building/completion_panel.h"
#include "content/menu/menu_texts.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "shell/object_rotator_local.h"

namespace kavo {

// The results card of a finished set, from the section "completion" of the build scene's file:
// title, set name, reward (counting in), build and best time, the next step (Next set, Open a
// pack or Shop) beside Menu, and a small Close that leaves the model to look at. A rounded card
// with a soft shadow, placed where it fits the window and leaves the model's middle in sight;
// the backdrop only tints the scene, so the model shows. Hidden until the set is complete.
// Every part's place is data: "completion"."card" (its size), "title", "setName", "reward",
// "time", "bestTime", "menuButton", "nextButton", "closeButton" as placements on the card.
class CompletionOverlayBuilder {
 public:
  struct Overlay {
    Handle<RectTransform> overlay;
    Handle<Button> close, menu, next;
    Handle<CompletionPanel> panel;
    Handle<CompletionCardLayout> layout;
  };

  static Overlay Build(GameObject& canvasObject, const nlohmann::json& scene,
                       const MenuTexts& texts);
  // The finished set's moment as the card shows: the view settles on the model, confetti, a
  // slow last turn ("completion": "settleSeconds", "turnSeconds", "slowDownSeconds",
  // "modelShare", "confettiHeight").
  static Handle<CompletionMoment> AddMoment(const Overlay& overlay, const nlohmann::json& scene,
                                            const Handle<BuildCameraZoom>& zoom,
                                            const Handle<BuildSceneFraming>& framing,
                                            const Handle<ObjectRotatorLocal>& rotator,
                                            const Handle<GameObject>& model);
};

}  // namespace kavo
