#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace kavo {

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  bool defaultBool = false;
};

enum class AnimatorConditionMode {
  If,     // a trigger is set, or a boolean is true
  IfNot,  // a boolean is false
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
};

// A jump from one state (or from any state, when `from` is empty) to another. It fires when all
// its conditions hold and, with hasExitTime, once the source state has played exitTime of its
// clip (1 = to its end). A transition without conditions needs an exit time.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // A transition from any state does not fire into the state that plays already unless this is on.
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds its pose
  float speed = 1.0f;
};

// The state machine of an animator: its parameters, states (the first is the default) and
// transitions, checked in the order given, the any-state ones first. A data asset shared
// through std::shared_ptr<const AnimatorController>.
class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // the first state when empty

  AnimatorController& AddTrigger(std::string name);
  AnimatorController& AddBool(std::string name, bool value = false);
  AnimatorController& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                               float speed = 1.0f);
  AnimatorController& AddTransition(AnimatorTransition transition);

  // Index of a state or parameter, -1 when there is none.
  int StateIndex(const std::string& name) const;
  int ParameterIndex(const std::string& name) const;
  int DefaultStateIndex() const;
};

}  // namespace kavo
