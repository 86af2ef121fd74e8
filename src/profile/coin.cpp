/*
 * Destroys the icon's object when its animation sends the event named by kDestroyEvent.
 */
#include "profile/coin.h"

#include "platform/game_object.h"

namespace kavo {

void Coin::DestroyCoin() {
  GameObject::Destroy(&gameObject());
}

void Coin::OnAnimationEvent(const std::string& function) {
  if (function == kDestroyEvent)
    DestroyCoin();
}

}  // namespace kavo
