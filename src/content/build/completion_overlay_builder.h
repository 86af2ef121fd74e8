#pragma once

#include <nlohmann/json.hpp>

#include "building/completion_card_layout.h"
#include "building/completion_panel.h"
#include "content/menu/menu_texts.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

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
};

}  // namespace kavo
