#pragma once

#include "building/auto_build_manager.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// The auto-build power-up of the build scene (assets/scenes/auto_build.json, texts in
// assets/texts/auto_build.json): the AutoBuildManager and its two controls under `hud`, the
// auto-build button with the piece count and the button that offers pieces for an ad.
class AutoBuildBuilder {
 public:
  static constexpr const char* kFile = "scenes/auto_build.json";

  static Handle<AutoBuildManager> Build(GameObject& hud);
};

}  // namespace kavo
