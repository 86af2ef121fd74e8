/*
 * Feeds the inherited counter from the current session: the coin balance and the event announcing
 * its changes.
 */
#include "profile/coin_field.h"

#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {

std::int32_t CoinField::ProfileValue() const {
  return GameSession::Current().profile().Coins;
}

Event<>& CoinField::ChangeEvent() const {
  return GameSession::Current().OnCoinsUpdate;
}

}  // namespace kavo
