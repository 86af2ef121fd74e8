#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/object_pool.h"
#include "platform/routine.h"

namespace kavo {

class GameObject;
class Transform;
class VisualHash;
struct Contact;

// Which hooks a component type overrides; the world only dispatches those.
enum HookBits : unsigned {
  kHookFrame = 1u << 0,
  kHookLateFrame = 1u << 1,
  kHookPhysicsStep = 1u << 2,
  kHookGui = 1u << 3,
};

// A piece of behaviour or data attached to a scene object. The engine calls the hooks:
// OnCreate (when added to, or cloned into, an object active in the hierarchy, else on its first
// activation), OnEnable, OnFirstFrame (the frame after creation, before the first OnFrame),
// OnFrame, OnPhysicsStep, OnLateFrame, OnContactBegin, OnPointerPressed / OnPointerReleased,
// OnGui, OnDisable, OnDestroy. Derive from ComponentT<YourType>.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject& gameObject() const;
  Transform& transform() const;
  bool HasOwner() const { return owner_ != nullptr; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Frame routines run on this component's object; they stop when it is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls fn after `delay` game seconds (at once, before returning, when the delay is 0) and then
  // every `interval` game seconds (every frame when the interval is 0). Unlike frame routines,
  // repeated calls go on while the object is inactive: they end with CancelRepeats or the
  // component's destruction. Refused on templates.
  void RepeatEvery(float delay, float interval, std::function<void()> fn);
  void CancelRepeats();

  // Name of the component's type, for log lines.
  std::string TypeName() const;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnPointerPressed() {}
  virtual void OnPointerReleased() {}
  virtual void OnGui() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Adds what this component shows on screen to the frame's digest (nothing by default). Called
  // only for enabled components of active objects, on frames when nothing else is moving.
  virtual void HashVisual(VisualHash&) const {}

  virtual std::shared_ptr<Component> CloneComponent() const = 0;
  virtual unsigned HookMask() const = 0;

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;       // OnCreate has run
  bool started_ = false;       // OnFirstFrame has run
  bool enableHooked_ = false;  // OnEnable ran without a matching OnDisable yet
  bool isTemplate_ = false;
  std::uint64_t createdFrame_ = 0;
};

template <class Derived, class Base = Component>
class ComponentT : public Base {
 public:
  using Base::Base;
  std::shared_ptr<Component> CloneComponent() const override {
    return MakePooled<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned HookMask() const override {
    unsigned mask = 0;
    if (!std::is_same_v<decltype(&Derived::OnFrame), void (Component::*)()>)
      mask |= kHookFrame;
    if (!std::is_same_v<decltype(&Derived::OnLateFrame), void (Component::*)()>)
      mask |= kHookLateFrame;
    if (!std::is_same_v<decltype(&Derived::OnPhysicsStep), void (Component::*)()>)
      mask |= kHookPhysicsStep;
    if (!std::is_same_v<decltype(&Derived::OnGui), void (Component::*)()>)
      mask |= kHookGui;
    return mask;
  }
};

}  // namespace kavo
