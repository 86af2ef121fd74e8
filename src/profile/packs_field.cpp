/*
 * Ties the rolling counter to the session: Packs is the value, OnPacksUpdate the signal to follow.
 */
#include "profile/packs_field.h"

#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {

std::int32_t PacksField::ProfileValue() const {
  return GameSession::Current().profile().Packs;
}

Event<>& PacksField::ChangeEvent() const {
  return GameSession::Current().OnPacksUpdate;
}

}  // namespace kavo
