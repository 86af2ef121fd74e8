/*
 * Runs a controller's state machine and writes the resulting pose to the animator's object and its
 * descendants. Public calls first bind the assigned controller, which resets the parameters and
 * enters the default state when the controller has changed. Advance then takes at most one
 * transition, moves the time on, gathers the events passed, writes the pose and delivers the
 * events last. The shared state is the current state index, the seconds played in it, and a cursor
 * marking how far its events have been handled.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/anim/animation_event_receiver.h"
#include "platform/frame_activity.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace kavo {

// Compares the bound controller with the assigned one by pointer, so assigning another asset
// restarts the machine at the next call, while the same asset keeps its state. Triggers start
// unset whatever their defaultBool says.
void Animator::EnsureInitialized() {
  if (bound_ == controller)
    return;
  bound_ = controller;
  values_.clear();
  state_ = -1;
  if (!bound_)
    return;
  for (auto& p : bound_->parameters)
    values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultBool);
  Enter(bound_->DefaultStateIndex(), 0.0f);
}

void Animator::OnEnable() {
  // Dropping the binding makes the next line bind again, which is what returns the machine to its
  // default state.
  bound_ = nullptr;
  EnsureInitialized();
}

void Animator::OnFrame() {
  Advance(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

const AnimatorState* Animator::Current() const {
  if (!bound_ || state_ < 0 || state_ >= static_cast<int>(bound_->states.size()))
    return nullptr;
  return &bound_->states[static_cast<std::size_t>(state_)];
}

// Returns -1 for an unknown name, and the callers then leave values_ alone. A null `what`
// suppresses the warning.
int Animator::Param(const std::string& name, const char* what) const {
  int i = bound_ ? bound_->ParameterIndex(name) : -1;
  if (i < 0 && what) {
    std::string owner = HasOwner() ? gameObject().Name() : std::string("?");
    Log::Warning("Animator on '" + owner + "': " + what + " of unknown parameter '" + name + "'");
  }
  return i;
}

void Animator::SetTrigger(const std::string& name) {
  EnsureInitialized();
  if (int i = Param(name, "SetTrigger"); i >= 0)
    values_[static_cast<std::size_t>(i)] = true;
}
void Animator::ResetTrigger(const std::string& name) {
  EnsureInitialized();
  if (int i = Param(name, "ResetTrigger"); i >= 0)
    values_[static_cast<std::size_t>(i)] = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  EnsureInitialized();
  if (int i = Param(name, "SetBool"); i >= 0)
    values_[static_cast<std::size_t>(i)] = value;
}
// Queries see the controller as assigned, even before the animator's first frame or a call
// that changes it (animators are always created as mutable components).
void Animator::Bind() const {
  // Binding enters the default state, so the first query on an animator may already write a pose
  // to its object.
  const_cast<Animator*>(this)->EnsureInitialized();
}

bool Animator::GetBool(const std::string& name) const {
  Bind();
  int i = Param(name, "GetBool");
  return i >= 0 && static_cast<std::size_t>(i) < values_.size() &&
         values_[static_cast<std::size_t>(i)];
}
bool Animator::IsTriggerSet(const std::string& name) const {
  return GetBool(name);
}
bool Animator::HasParameter(const std::string& name) const {
  Bind();
  return bound_ && bound_->ParameterIndex(name) >= 0;
}

bool Animator::Play(const std::string& state, float normalizedTime) {
  EnsureInitialized();
  int i = bound_ ? bound_->StateIndex(state) : -1;
  if (i < 0) {
    Log::Warning("Animator: no state named '" + state + "'");
    return false;
  }
  const auto& s = bound_->states[static_cast<std::size_t>(i)];
  float length = s.clip ? s.clip->Length() : 0.0f;
  // The share is turned into seconds: 0.5 of a 2 s clip starts at 1 s. Negative or non-finite
  // shares start at 0, and a state without a clip has length 0.
  float t = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) * length : 0.0f;
  Enter(i, t);
  return true;
}

std::string Animator::CurrentStateName() const {
  Bind();
  const AnimatorState* s = Current();
  return s ? s->name : std::string();
}

float Animator::NormalizedTime() const {
  Bind();
  const AnimatorState* s = Current();
  float length = s && s->clip ? s->clip->Length() : 0.0f;
  // The time is not wrapped for loops, so 5 s into a looping 2 s clip gives 2.5. A state without a
  // clip, or with an empty one, counts as finished, which lets an exit time of 1 pass at once.
  return length > 0.0f ? time_ / length : 1.0f;
}

void Animator::Enter(int state, float time) {
  state_ = state;
  time_ = time;
  // Events fire when they lie strictly after the cursor. Starting at 0 puts it at -1 so that an
  // event at time 0 still fires; starting later skips the events up to and including the start
  // time.
  eventCursor_ = time > 0.0f ? time : -1.0f;
  ApplyPose();
}

bool Animator::TryTransition() {
  if (!bound_)
    return false;
  auto holds = [&](const AnimatorTransition& t) {
    // Without this check a transition with neither conditions nor an exit time would hold on each
    // frame.
    if (t.conditions.empty() && !t.hasExitTime)
      return false;
    if (t.hasExitTime && NormalizedTime() < t.exitTime)
      return false;
    for (auto& c : t.conditions) {
      int i = bound_->ParameterIndex(c.parameter);
      if (i < 0)
        return false;
      bool v = values_[static_cast<std::size_t>(i)];
      if (c.mode == AnimatorConditionMode::If ? !v : v)
        return false;
    }
    return true;
  };
  std::string current = CurrentStateName();
  // The first pass looks at the any-state transitions and the second at those leaving the current
  // state, so an any-state transition wins even when it stands later in the list.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto& t : bound_->transitions) {
      bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != current))
        continue;
      int target = bound_->StateIndex(t.to);
      if (target < 0 || (any && target == state_ && !t.canTransitionToSelf) || !holds(t))
        continue;
      // Triggers are cleared only for the transition that fires; one that was rejected leaves its
      // triggers set for a later frame. Booleans keep their values.
      for (auto& c : t.conditions) {
        int i = bound_->ParameterIndex(c.parameter);
        if (bound_->parameters[static_cast<std::size_t>(i)].type == AnimatorParameterType::Trigger)
          values_[static_cast<std::size_t>(i)] = false;
      }
      Enter(target, 0.0f);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  EnsureInitialized();
  if (!bound_)
    return;
  // Transitions are tested before the time moves, so an exit time is measured against the previous
  // frame's time, and a state entered here already plays this frame's seconds.
  TryTransition();
  const AnimatorState* s = Current();
  if (!s)
    return;
  float rate = speed * s->speed;
  float dt = seconds * rate;
  // A negative speed makes the clip stand still, not play backwards.
  if (!std::isfinite(dt) || dt < 0.0f)
    dt = 0.0f;
  time_ += dt;

  // Events due in (eventCursor_, time_].
  std::vector<std::string> due;
  if (s->clip) {
    const AnimationClip& clip = *s->clip;
    float length = clip.Length();
    if (clip.loop && length > 0.0f) {
      // Loops are numbered from the one holding the cursor to the one holding the new time. For a
      // 2 s clip going from 1.5 s to 4.5 s these are 0 to 2, and an end event falls at 2, 4 and 6
      // s, so it is delivered twice.
      long first = static_cast<long>(std::floor(std::max(eventCursor_, 0.0f) / length));
      long last = static_cast<long>(std::floor(time_ / length));
      last = std::min(last, first + 1000);  // a tiny clip on a long frame
      for (long k = first; k <= last; ++k)
        for (auto& e : clip.events) {
          float at = static_cast<float>(k) * length + (e.time < 0.0f ? length : e.time);
          if (at > eventCursor_ && at <= time_)
            due.push_back(e.function);
        }
    } else {
      for (auto& e : clip.events) {
        float at = e.time < 0.0f ? length : e.time;
        if (at > eventCursor_ && at <= time_)
          due.push_back(e.function);
      }
    }
  }
  // The cursor is moved before the events run, so a receiver that calls Play keeps the cursor set
  // for its new state.
  eventCursor_ = time_;
  ApplyPose();
  // A clip still playing moves something even where its keys hold still for a while.
  if (s->clip && dt > 0.0f && (s->clip->loop || time_ <= s->clip->Length()))
    FrameActivity::Note();

  if (due.empty() || !HasOwner())
    return;
  // A copy: a receiver may add components while the events run.
  auto components = gameObject().Components();
  // The function names are copies too, so a receiver may switch state or controller without
  // disturbing this loop. A component destroyed by an earlier event is passed over.
  for (auto& function : due)
    for (auto& c : components)
      if (auto* r = dynamic_cast<AnimationEventReceiver*>(c.get()); r && !c->IsDestroyed())
        World::Guard(c.get(), "OnAnimationEvent", [&] { r->OnAnimationEvent(function); });
}

namespace {
// Walks down one child name at a time and gives null at the first name not found. Empty parts are
// ignored, so "a//b" reads like "a/b".
GameObject* FindPath(GameObject& root, const std::string& path) {
  if (path.empty())
    return &root;
  GameObject* o = &root;
  std::stringstream ss(path);
  std::string part;
  while (o && std::getline(ss, part, '/'))
    if (!part.empty())
      o = o->FindChild(part);
  return o;
}
}  // namespace

void Animator::ApplyPose() {
  const AnimatorState* s = Current();
  if (!s || !s->clip || !HasOwner())
    return;
  const AnimationClip& clip = *s->clip;
  float length = clip.Length();
  float t = time_;
  // A looping clip at exactly its length wraps to 0 and shows its first pose, while a non-looping
  // one stops at its last.
  if (clip.loop && length > 0.0f)
    t = std::fmod(time_, length);
  else
    t = std::min(time_, length);
  for (auto& track : clip.tracks) {
    // Evaluate returns zeros for a track without keys, which would, for instance, scale the target
    // to nothing.
    if (track.keys.empty())
      continue;
    GameObject* target = FindPath(gameObject(), track.path);
    if (!target)
      continue;
    glm::vec4 v = track.Evaluate(t);
    Transform& tr = target->transform();
    switch (track.property) {
      case AnimatedProperty::LocalPosition: {
        auto rt = target->GetComponent<RectTransform>();
        // The anchored position is used only when the parent has a RectTransform as well;
        // otherwise the plain local position is written.
        if (rt && target->Parent() && target->Parent()->GetComponent<RectTransform>()) {
          rt->SetAnchoredPosition({v.x, v.y});
          // Read after the anchored position is set, so that only z changes here.
          glm::vec3 p = tr.LocalPosition();
          tr.SetLocalPosition({p.x, p.y, v.z});
        } else {
          tr.SetLocalPosition(glm::vec3(v));
        }
        break;
      }
      case AnimatedProperty::LocalEulerAngles:
        tr.SetLocalEulerAngles(glm::vec3(v));
        break;
      case AnimatedProperty::LocalScale:
        tr.SetLocalScale(glm::vec3(v));
        break;
      case AnimatedProperty::Color:
        for (auto& g : target->GetComponents<Graphic>())
          g->color = v;
        break;
      case AnimatedProperty::Alpha:
        for (auto& g : target->GetComponents<Graphic>())
          g->color.a = v.x;
        break;
    }
  }
}

}  // namespace kavo
