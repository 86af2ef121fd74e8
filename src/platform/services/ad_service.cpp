/*
 * Looks the service up in the running world on every call and caches nothing.
 */
#include "platform/services/ad_service.h"

#include "platform/world.h"

namespace kavo {

AdService* AdService::Current() {
  World* world = World::CurrentOrNull();
  return world ? world->GetSystem<AdService>().get() : nullptr;
}

}  // namespace kavo
