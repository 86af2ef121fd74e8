#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/component.h"

namespace kavo {

class GameObject;

// Plays the state machine of its controller on its object. Each frame (game time times
// `speed`, or real time with useUnscaledTime): the first transition whose conditions hold
// fires (the triggers it used are consumed), then the current state's clip advances, its events
// are delivered to the AnimationEventReceiver components of this object, and the clip's pose is
// written: positions (the anchored position for interface elements), Euler angles, scales and
// the colour or alpha of graphics. A non-looping clip holds its last pose. Enabling the animator
// starts again in the default state, parameters at their defaults.
class Animator : public ComponentT<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1.0f;
  bool useUnscaledTime = false;

  void OnEnable() override;
  void OnFrame() override;

  // Unknown names are logged as warnings and change nothing.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  // Jumps to a state (from the given share of its clip); false for an unknown state.
  bool Play(const std::string& state, float normalizedTime = 0.0f);
  std::string CurrentStateName() const;
  bool IsInState(const std::string& name) const { return CurrentStateName() == name; }
  // Seconds played in the current state, and the same as a share of its clip (may exceed 1).
  float StateTime() const {
    Bind();
    return time_;
  }
  float NormalizedTime() const;

  // Advances by a number of seconds of animation time (the frame hook calls this).
  void Advance(float seconds);

 private:
  void EnsureInitialized();
  void Bind() const;
  void Enter(int state, float time);
  bool TryTransition();
  void ApplyPose();
  const AnimatorState* Current() const;
  int Param(const std::string& name, const char* what) const;

  std::shared_ptr<const AnimatorController> bound_;
  std::vector<bool> values_;
  int state_ = -1;
  float time_ = 0.0f;
  float eventCursor_ = -1.0f;
};

}  // namespace kavo
