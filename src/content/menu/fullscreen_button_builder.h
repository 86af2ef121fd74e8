#pragma once

#include <nlohmann/json.hpp>

#include "content/menu/menu_context.h"
#include "content/menu/menu_texts.h"

namespace kavo {

// The options tab's full-screen switch ("FullscreenButton"), placed by the tab's layout
// ("fullscreen") and captioned from its texts ("fullscreen_on" / "fullscreen_off"). Built
// hidden where there is no window that can fill the screen (headless, a phone's browser that
// cannot).
class FullscreenButtonBuilder {
 public:
  static void Build(const MenuContext& ctx, const nlohmann::json& layout, const MenuTexts& texts);
};

}  // namespace kavo
