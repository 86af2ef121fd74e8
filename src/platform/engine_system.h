#pragma once

namespace kavo {

// A service that takes part in the frame loop (physics, input, UI, audio, rendering).
// The engine calls these at fixed points of each frame, in the order of registration.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the clock advanced and input was read, before first-frame hooks.
  virtual void OnFrameBegin() {}
  // Once per fixed step, after the components' physics-step hooks.
  virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
  // After the physics steps, before per-frame hooks: pointer presses and releases.
  virtual void OnPointerEvents() {}
  // After late per-frame hooks and the components' GUI hooks.
  virtual void OnGui() {}
  // After the GUI pass, before end-of-frame destruction.
  virtual void OnRender() {}
  // After end-of-frame destruction and scene change.
  virtual void OnFrameEnd() {}
  // Before the objects of the outgoing scene are destroyed.
  virtual void OnSceneUnloading() {}
  // Once the outgoing scene's objects are gone, before the next scene is built: what only the
  // old scene used can be given back before the new one takes its memory.
  virtual void OnSceneUnloaded() {}
  // True while the system moves things by itself (bodies that are awake), so the frame loop
  // must not rest.
  virtual bool KeepsFramesRunning() const { return false; }
};

}  // namespace kavo
