/*
 * Ties the rolling counter to the profile's Coins and to their change event.
 */
#include "profile/coin_field.h"

#include "profile/event_saving_system.h"

namespace kavo {

std::int32_t CoinField::ProfileValue() const {
  return EventSavingSystem::Coins;
}

Event<>& CoinField::ChangeEvent() const {
  return EventSavingSystem::OnCoinsUpdate;
}

}  // namespace kavo
