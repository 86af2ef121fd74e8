/*
 * Runs a queue of named steps against the live game, calling at most one per frame. Step calls the
 * front entry with its saved state, and the entry says whether it wants another frame or is done.
 * Steps added by a running step are held aside and moved to the front of the queue once it
 * returns. The ready-made steps tap, wait, poll and type through scripted input, and note failures
 * as problems instead of stopping the queue.
 */
#include "day_driver.h"

#include <cstdio>
#include <cstdlib>

#include "platform/automation/object_path.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/time.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace kavo::sim {

namespace {

// Stricter than the member function of the same name: the object also has to be interactable.
GameObject* Shown(const std::string& path, std::string& why) {
  GameObject* target = ObjectPath::Resolve(path, why);
  if (!target)
    return nullptr;
  if (!ObjectPath::IsShown(*target, why) || !ObjectPath::IsInteractable(*target, why))
    return nullptr;
  return target;
}

}  // namespace

// The step builders are static and hold no driver, so problems go to the one whose Step was called
// last. Before any Step has run, they are dropped.
void DayDriver::Report(const std::string& problem) {
  if (current_)
    current_->problems_.push_back(problem);
}

bool DayDriver::CanTap(const std::string& path) {
  std::string why;
  GameObject* target = kavo::sim::Shown(path, why);
  return target && ObjectPath::TapPoint(*target, why).has_value();
}

bool DayDriver::Shown(const std::string& path) {
  std::string why;
  GameObject* target = ObjectPath::Resolve(path, why);
  return target && ObjectPath::IsShown(*target, why);
}

void DayDriver::Add(std::string name, StepFn fn) {
  queue_.push_back({std::move(name), std::move(fn), {}});
}

// Kept out of the queue until the running step returns, because Step then pops the front entry,
// which still has to be the running one.
void DayDriver::AddNext(std::string name, StepFn fn) {
  inserted_.push_back({std::move(name), std::move(fn), {}});
}

void DayDriver::Clear() {
  // The step that asks may be running: its entry stays alive until it returns.
  cleared_.push_back(std::move(queue_));
  // A moved-from deque is valid but its content is unspecified, so it is emptied explicitly.
  queue_.clear();
  inserted_.clear();
}

void DayDriver::Step() {
  current_ = this;
  World* world = World::CurrentOrNull();
  if (!world || queue_.empty())
    return;
  if (world->ActiveScene() != lastScene_) {
    lastScene_ = world->ActiveScene();
    settle_ = 2;
  }
  Entry& entry = queue_.front();
  // Only steps in phase 0 wait. One that is under way goes on, so a tap's release still follows
  // its press while a scene loads.
  if (entry.state.phase == 0) {
    // A new step waits for a scene load to finish and the new scene to run a frame.
    if (world->PendingScene())
      return;
    if (settle_ > 0) {
      --settle_;
      return;
    }
  }
  if (auto ui = world->GetSystem<UiSystem>())
    ui->LayoutAll();
  if (!entry.traced && trace_)
    std::fprintf(stderr, "[%8.2f] %s\n", Time::TimeSinceStartExact(), entry.name.c_str());
  entry.traced = true;
  const Result result = entry.fn(entry.state);
  if (!cleared_.empty()) {
    // The queue was emptied by the step itself: it is over, whatever it returned.
    cleared_.clear();
    // Clear also emptied this list, so what is left was added after the clearing.
    while (!inserted_.empty()) {
      queue_.push_front(std::move(inserted_.back()));
      inserted_.pop_back();
    }
    return;
  }
  if (result == Result::Hold) {
    // Steps added while holding run before this one goes on.
    while (!inserted_.empty()) {
      queue_.push_front(std::move(inserted_.back()));
      inserted_.pop_back();
    }
    return;
  }
  queue_.pop_front();
  // Taken from the back and pushed to the front, which keeps the order: with A and B added, B goes
  // in first and A lands before it.
  while (!inserted_.empty()) {
    queue_.push_front(std::move(inserted_.back()));
    inserted_.pop_back();
  }
}

// Takes two frames: a press in phase 0 and a release in phase 1. The release uses the remembered
// point, so the object may have moved or vanished in between. Without a tap point the step ends,
// and only a required tap reports it.
DayDriver::StepFn DayDriver::TapStep(const std::string& path, bool required) {
  return [path, required](StepState& s) {
    if (s.phase == 1) {
      Input::ScriptPointer(s.at, false);
      return Result::Next;
    }
    std::string why;
    GameObject* target = kavo::sim::Shown(path, why);
    std::optional<glm::vec2> p;
    if (target)
      p = ObjectPath::TapPoint(*target, why);
    if (!p) {
      if (required)
        Report("tap '" + path + "': " + why);
      return Result::Next;
    }
    s.at = *p;
    Input::ScriptPointer(s.at, true);
    s.phase = 1;
    return Result::Hold;
  };
}

DayDriver::StepFn DayDriver::WaitStep(double seconds) {
  return [seconds](StepState& s) {
    if (s.phase == 0) {
      s.started = Time::TimeSinceStartExact();
      s.phase = 1;
    }
    // The tiny allowance keeps rounding in the time difference from costing one more frame.
    return Time::TimeSinceStartExact() - s.started + 1e-9 >= seconds ? Result::Next : Result::Hold;
  };
}

DayDriver::StepFn DayDriver::UntilStep(const std::string& path, double seconds, bool hidden) {
  return [path, seconds, hidden](StepState& s) {
    if (s.phase == 0) {
      s.started = Time::TimeSinceStartExact();
      s.phase = 1;
    }
    // One comparison serves both directions: it ends the wait when the object is shown, or with
    // `hidden` set, when it is not. An object that does not resolve counts as not shown.
    if (DayDriver::Shown(path) != hidden)
      return Result::Next;
    if (Time::TimeSinceStartExact() - s.started < seconds)
      return Result::Hold;
    // Running out of time is reported, but the queue moves on.
    Report("'" + path + "' " + (hidden ? "still shown" : "not shown") + " after " +
           std::to_string(static_cast<int>(seconds)) + " s");
    return Result::Next;
  };
}

void DayDriver::Tap(const std::string& path) {
  Add("tap " + path, TapStep(path, true));
}

void DayDriver::TapIfShown(const std::string& path) {
  Add("tap " + path, TapStep(path, false));
}

void DayDriver::Wait(double seconds) {
  Add("wait", WaitStep(seconds));
}

void DayDriver::UntilShown(const std::string& path, double seconds, bool hidden) {
  Add("until " + path, UntilStep(path, seconds, hidden));
}

void DayDriver::Type(const std::string& text) {
  Add("type", [text](StepState&) {
    TextInput::Type(text);
    return Result::Next;
  });
}

void DayDriver::Submit() {
  Add("submit", [](StepState&) {
    TextInput::Submit();
    return Result::Next;
  });
}

void DayDriver::Do(std::string name, std::function<void()> fn) {
  Add(std::move(name), [fn = std::move(fn)](StepState&) {
    fn();
    return Result::Next;
  });
}

}  // namespace kavo::sim
