#pragma once

#include "platform/event.h"

namespace kavo {

// The event that announces a change of the interface language, for the economy's views.
// Until the language manager is part of the game, it is an event of its own that nothing
// raises yet.
inline Event<>& LanguageChangedEvent() {
  static Event<> event;
  return event;
}

}  // namespace kavo
