/*
 * Gives a component access to its owner and passes its routines and enabled changes on to the
 * current World. Frame routines and repeated calls share the same World functions and differ only
 * in a flag: false for the first, true for the second, so stopping one group leaves the other
 * running. Stopping without a world does nothing.
 */
#include "platform/component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/world.h"

namespace kavo {

// Beyond the base part only the enabled flag is copied; owner and lifecycle flags take their
// defaults, so a clone starts unattached.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() = default;

GameObject& Component::gameObject() const {
  if (!owner_)
    throw MissingObjectError(TypeName() + " has no object");
  return *owner_;
}

Transform& Component::transform() const {
  return gameObject().transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled)
    return;
  enabled_ = enabled;
  if (World* w = World::CurrentOrNull(); w && !isTemplate_)
    w->OnEnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !IsDestroyed();
}

RoutineId Component::StartRoutine(Routine routine) {
  return World::Current().StartRoutine(*this, std::move(routine), false);
}
void Component::StopRoutine(RoutineId id) {
  if (World* w = World::CurrentOrNull())
    w->StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
  if (World* w = World::CurrentOrNull())
    w->StopRoutines(*this, false);
}

namespace {
// The callback is taken by value because the coroutine outlives the call that started it.
Routine RepeatRoutine(Component* self, float delay, float interval, std::function<void()> fn) {
  double next = Time::TimeSinceStartExact() + std::max(0.0f, delay);
  if (delay > 0.0f)
    co_await WaitUntilGameTime{next};
  for (;;) {
    if (interval <= 0.0f) {
      World::Guard(self, "repeated call", fn);
      co_await NextFrame{};
      continue;
    }
    // A long frame catches up on the calls it owes, but never more than a few at once.
    for (int calls = 0; Time::TimeSinceStartExact() >= next && calls < 8; ++calls) {
      World::Guard(self, "repeated call", fn);
      next += interval;
    }
    // Still behind after eight calls, so the rest are dropped. With interval 0.5, next at 1.0 and
    // the time at 10.25, next reaches 5.0 and is then moved to 10.75.
    if (Time::TimeSinceStartExact() >= next)
      next = Time::TimeSinceStartExact() + interval;
    co_await WaitUntilGameTime{next};
  }
}
}  // namespace

void Component::RepeatEvery(float delay, float interval, std::function<void()> fn) {
  if (!fn)
    return;
  // A NaN interval would fail the test for zero and turn the next due time into NaN, which is
  // never reached.
  if (!std::isfinite(delay) || !std::isfinite(interval)) {
    Log::Warning("RepeatEvery on " + TypeName() + ": delay and interval must be finite; ignored");
    return;
  }
  World::Current().StartRoutine(*this, RepeatRoutine(this, delay, interval, std::move(fn)), true);
}
void Component::CancelRepeats() {
  if (World* w = World::CurrentOrNull())
    w->StopRoutines(*this, true);
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // The demangler allocates with malloc, hence std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
  auto pos = name.rfind("::");
  return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace kavo
