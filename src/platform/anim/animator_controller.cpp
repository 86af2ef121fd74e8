/*
 * Builds a state machine through chained calls and finds its states and parameters by name with a
 * linear scan, where the first of two equal names wins. Names in transitions are not resolved when
 * added; Animator looks them up as it runs and passes over a transition whose target is unknown.
 * Animator keeps its parameter values by the index found here, so the order of the parameters
 * matters while it is bound.
 */
#include "platform/anim/animator_controller.h"

namespace kavo {

AnimatorController& AnimatorController::AddTrigger(std::string name) {
  parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
  return *this;
}
AnimatorController& AnimatorController::AddBool(std::string name, bool value) {
  parameters.push_back({std::move(name), AnimatorParameterType::Bool, value});
  return *this;
}
AnimatorController& AnimatorController::AddState(std::string name,
                                                 std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  states.push_back({std::move(name), std::move(clip), speed});
  return *this;
}
AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

int AnimatorController::StateIndex(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name)
      return static_cast<int>(i);
  return -1;
}
int AnimatorController::ParameterIndex(const std::string& name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name)
      return static_cast<int>(i);
  return -1;
}
// An unknown default name falls back to the first state; -1 comes back only when there are no
// states.
int AnimatorController::DefaultStateIndex() const {
  if (states.empty())
    return -1;
  if (defaultState.empty())
    return 0;
  int i = StateIndex(defaultState);
  return i < 0 ? 0 : i;
}

}  // namespace kavo
