#pragma once

#include "platform/engine_system.h"
#include "platform/game_object.h"
#include "platform/object.h"

namespace kavo {

// Turns pointer presses into component hooks: a press whose ray from the pointer camera (the
// main camera, else the first enabled one, Camera::PointerCamera) meets a
// collider calls OnPointerPressed on the components of that collider's object; the release
// calls OnPointerReleased on the same object's components, wherever the pointer is by then.
class PointerInputSystem : public EngineSystem {
 public:
  void OnPointerEvents() override;
  void OnSceneUnloading() override { pressed_.Reset(); }

  // The object the current press started on, or null.
  GameObject* PressedObject() const { return pressed_.Get(); }

 private:
  void Release();
  static void Dispatch(GameObject& object, bool press);

  Handle<GameObject> pressed_;
};

}  // namespace kavo
