#pragma once

#include "platform/event.h"
#include "profile/game_session.h"
#include "shell/language_manager.h"

namespace kavo {

// The event that announces a change of the interface language, for the economy's views.
inline Event<>& LanguageChangedEvent() {
  return GameSession::Current().shell.OnLanguageChanged;
}

}  // namespace kavo
