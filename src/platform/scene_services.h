#pragma once

namespace kavo {

class World;

// Adds the services scenes stand on (the physics world, then the pointer-press dispatch) to
// `world`, each unless it is there already. The first rigid body or collider calls it too.
void InstallSceneServices(World& world);

}  // namespace kavo
