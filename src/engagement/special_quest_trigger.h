#pragma once

#include <string>

#include "platform/component.h"

namespace kavo {

// Completes a special daily quest when its object is shown (a panel the quest asks the player
// to open). Nothing happens while the quest is not one of the day's.
class SpecialQuestTrigger : public ComponentT<SpecialQuestTrigger> {
 public:
  std::string questId;

  void OnEnable() override;
};

}  // namespace kavo
