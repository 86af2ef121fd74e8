/*
 * Forwards the scene-unloaded hook to each non-null pass, in the backend's order.
 */
#include "platform/desktop/scene_change_relay.h"

#include "platform/desktop/desktop_backend.h"

namespace kavo {

void SceneChangeRelay::OnSceneUnloaded() {
  for (const auto& pass : backend_.Passes())
    if (pass)
      pass->OnSceneUnloaded();
}

}  // namespace kavo
