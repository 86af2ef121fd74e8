/*
 * Casts a ray on each pointer press, remembers the object it hits through a weak handle, and sends
 * press and release hooks to that object's components. The release goes to the remembered object
 * without a new ray.
 */
#include "platform/input/pointer_input_system.h"

#include <vector>

#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/camera.h"
#include "platform/world.h"

namespace kavo {

void PointerInputSystem::OnPointerEvents() {
  if (Input::PointerPressed()) {
    // A press without the release of the one before ends that one first.
    Release();
    Camera* camera = Camera::PointerCamera();
    PhysicsWorld* physics = PhysicsWorld::Current();
    RaycastHit hit;
    if (camera && physics &&
        physics->Raycast(camera->ScreenPointToRay(Input::PointerPosition()), hit) &&
        hit.gameObject) {
      // Stored before the hooks run, so PressedObject already answers with this object inside
      // them.
      pressed_ = hit.gameObject;
      Dispatch(*hit.gameObject, true);
    }
  }
  if (Input::PointerReleased())
    Release();
}

void PointerInputSystem::Release() {
  Handle<GameObject> target = pressed_;
  // Cleared before dispatch, so the hooks see no pressed object and the release is sent once.
  pressed_.Reset();
  if (GameObject* o = target.Get())
    Dispatch(*o, false);
}

void PointerInputSystem::Dispatch(GameObject& object, bool press) {
  if (!object.ActiveInHierarchy())
    return;
  // Hooks may add or remove components: walk a snapshot of weak handles.
  std::vector<Handle<Component>> components;
  for (auto& c : object.Components())
    components.emplace_back(c.get());
  for (auto& h : components) {
    // An earlier hook may have destroyed or disabled this component, so both are checked just
    // before the call.
    Component* c = h.Get();
    if (!c || !c->IsActiveAndEnabled())
      continue;
    if (press)
      World::Guard(c, "OnPointerPressed", [c] { c->OnPointerPressed(); });
    else
      World::Guard(c, "OnPointerReleased", [c] { c->OnPointerReleased(); });
  }
}

}  // namespace kavo
