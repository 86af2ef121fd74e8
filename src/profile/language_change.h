#pragma once

#include "platform/event.h"
#include "shell/language_manager.h"

namespace kavo {

// The event that announces a change of the interface language, for the economy's views.
inline Event<>& LanguageChangedEvent() {
  return LanguageManager::OnLanguageChanged;
}

}  // namespace kavo
