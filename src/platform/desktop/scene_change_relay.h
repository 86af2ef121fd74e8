#pragma once

#include "platform/engine_system.h"

namespace kavo {

class DesktopBackend;

// Tells the window's passes that the outgoing scene is gone, so that they give back the
// textures kept for drawing it before the next scene is built.
class SceneChangeRelay : public EngineSystem {
 public:
  explicit SceneChangeRelay(DesktopBackend& backend) : backend_(backend) {}
  void OnSceneUnloaded() override;

 private:
  DesktopBackend& backend_;
};

}  // namespace kavo
