/*
 * Ties the inherited counter to the profile's pack count and its change event.
 */
#include "profile/packs_field.h"

#include "profile/event_saving_system.h"

namespace kavo {

std::int32_t PacksField::ProfileValue() const {
  return EventSavingSystem::Packs;
}

Event<>& PacksField::ChangeEvent() const {
  return EventSavingSystem::OnPacksUpdate;
}

}  // namespace kavo
