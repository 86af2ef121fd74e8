#pragma once

#include <string>

#include "platform/component.h"

namespace kavo {

// Opens the game's store page from a button.
class GoToLink : public ComponentT<GoToLink> {
 public:
  std::string linkIOS;
  std::string linkAndroid;

  // Asks the system to open linkAndroid; a failure is silent.
  void OpenURL();
};

}  // namespace kavo
