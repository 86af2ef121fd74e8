/*
 * Gives a world its physics and pointer input systems, looking each one up first so that repeated
 * calls add nothing twice.
 */
#include "platform/scene_services.h"

#include <memory>

#include "platform/input/pointer_input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/world.h"

namespace kavo {

void InstallSceneServices(World& world) {
  if (!world.GetSystem<PhysicsWorld>())
    world.AddSystem(std::make_shared<PhysicsWorld>());
  if (!world.GetSystem<PointerInputSystem>())
    world.AddSystem(std::make_shared<PointerInputSystem>());
}

}  // namespace kavo
