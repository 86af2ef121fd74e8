#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "content/menu/menu_context.h"
#include "platform/object.h"
#include "platform/ui/text.h"

namespace kavo {

// The top of a panel of the Rewards tab: its title and a countdown line ("Next reward in" and
// the time). Positions from the panel's layout ("title", "countdownCaption", "countdown").
class RewardPanelHeader {
 public:
  // The label that shows the countdown; its caller puts a countdown on it.
  static Handle<Text> Build(const MenuContext& ctx, const nlohmann::json& layout,
                            const MenuTexts& texts, const std::string& name,
                            const std::string& titleKey, const std::string& captionKey);
};

}  // namespace kavo
