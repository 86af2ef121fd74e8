#pragma once

namespace kavo {

// Adds the interface system to the current world, with the game's button sound on every click
// a player makes. Both scenes' builders call it.
void InstallInterface();

}  // namespace kavo
