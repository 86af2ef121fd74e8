/*
 * Plays a parsed script against the running game, a piece at a time at the start of each frame.
 * OnFrameBegin hands commands to Run, and the Step that comes back decides what follows: Next goes
 * on in the same frame, NextFrame in the following one, Hold calls the same command again a frame
 * later, and Fail ends the run. A command that spans frames keeps its place in phase_, which is
 * back at 0 when the next one starts. OnFrameEnd watches for a change of scene and makes new
 * commands wait for it to settle. The outcome ends up in status_ and failure_.
 */
#include "platform/automation/script_runner.h"

#include <algorithm>
#include <cstdio>

#include "platform/automation/object_path.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text_input.h"
#include "platform/ui/ui_system.h"
#include "platform/world.h"

namespace kavo {

namespace {

using Op = ScriptCommand::Op;

bool AnyFieldFocused() {
  World* world = World::CurrentOrNull();
  if (!world)
    return false;
  for (auto& f : world->FindComponents<InputField>())
    if (f->IsFocused())
      return true;
  return false;
}

// %g leaves out needless zeros: 10 gives "10" and 0.5 gives "0.5".
std::string Seconds(double s) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", s);
  return buffer;
}

// The edges count as on the screen: at a width of 1280, x = 1280 passes and 1280.5 does not.
bool OnScreen(glm::vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(Input::ScreenWidth()) &&
         p.y <= static_cast<float>(Input::ScreenHeight());
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, Host host)
    : script_(std::move(script)), host_(std::move(host)) {}

std::shared_ptr<ScriptRunner> ScriptRunner::Install(World& world, Script script, Host host) {
  auto runner = std::make_shared<ScriptRunner>(std::move(script), std::move(host));
  // Remembers the present scene before the first frame, so that OnFrameEnd does not take it for a
  // change.
  runner->lastScene_ = world.ActiveScene();
  world.AddSystem(runner);
  return runner;
}

std::string ScriptRunner::Where(int line) const {
  return script_.FileName() + ":" + std::to_string(line) + ": ";
}

// Once the status is no longer Running, OnFrameBegin returns at once, so no further command runs
// even if frames still follow the request to quit.
void ScriptRunner::Finish(Status status) {
  status_ = status;
  Engine::Quit();
}

// Only stores the reason, so that a command can end with `return Fail(...)`; OnFrameBegin adds the
// file and line and finishes the run.
ScriptRunner::Step ScriptRunner::Fail(const std::string& why) {
  pendingFailure_ = why;
  return Step::Fail;
}

// For a run that is ended from outside the script. A result that is already settled is kept, and
// unlike Finish this does not ask the engine to quit.
void ScriptRunner::EndedEarly(const std::string& why) {
  if (status_ != Status::Running)
    return;
  // next_ moves on only when a command is done, so it points at the line still under way; 0 stands
  // for "no line left".
  const int line = next_ < script_.Commands().size() ? script_.Commands()[next_].line : 0;
  failure_ = Where(line) + why + " before this line was done";
  status_ = Status::Failed;
}

void ScriptRunner::OnFrameEnd() {
  World* world = World::CurrentOrNull();
  if (!world)
    return;
  if (world->ActiveScene() != lastScene_) {
    lastScene_ = world->ActiveScene();
    settle_ = 1;
  }
}

void ScriptRunner::OnFrameBegin() {
  if (status_ != Status::Running)
    return;
  World* world = World::CurrentOrNull();
  if (!world)
    return;
  // Only a new command waits. One already under way has to go on, or a tap would leave the pointer
  // pressed while a scene loads.
  if (phase_ == 0) {
    // A new command waits for the scene to be there and to have run its first frame.
    if (world->PendingScene())
      return;
    // If the scene changes during frame 10, OnFrameEnd sets settle_ to 1, the start of frame 11
    // uses it up, and the command starts in frame 12.
    if (settle_ > 0) {
      --settle_;
      return;
    }
  }
  // Brings the layout up to date before the commands, which ask for screen rectangles to judge
  // what is shown and where to tap.
  if (auto ui = world->GetSystem<UiSystem>())
    ui->LayoutAll();
  const auto& commands = script_.Commands();
  while (next_ < commands.size()) {
    const ScriptCommand& c = commands[next_];
    const Step step = Run(c);
    if (step == Step::Hold)
      return;
    if (step == Step::Fail) {
      failure_ = Where(c.line) + pendingFailure_;
      Finish(Status::Failed);
      return;
    }
    phase_ = 0;
    ++next_;
    // The status test is needed for `quit`, which finishes the run but returns Next; without it
    // the lines below it would still run.
    if (status_ != Status::Running || step == Step::NextFrame)
      return;
  }
  // Reached when no command is left, which after a last command that returned NextFrame is one
  // frame later. A script without commands passes here too.
  Finish(Status::Passed);
}

ScriptRunner::Step ScriptRunner::Run(const ScriptCommand& c) {
  switch (c.op) {
    case Op::Tap:
      return Tap(c);
    case Op::Drag:
      return Drag(c);
    case Op::Type:
      if (!AnyFieldFocused())
        return Fail("no input field has the focus to take the text");
      TextInput::Type(c.text);
      return Step::NextFrame;
    case Op::Key:
      return PressKey(c);
    case Op::Wait:
      if (phase_ == 0) {
        started_ = Time::TimeSinceStartExact();
        phase_ = 1;
      }
      // The small margin absorbs rounding: ten steps of 0.1 add up to slightly less than 1 and
      // would otherwise cost an extra frame. `wait 0` goes on in the same frame.
      return Time::TimeSinceStartExact() - started_ + 1e-9 >= c.seconds ? Step::Next : Step::Hold;
    case Op::Frames:
      if (phase_ == 0) {
        framesLeft_ = c.frames;
        phase_ = 1;
      }
      // With `frames 2` the first call counts down to 1 and holds, the second to 0 and holds, and
      // the third goes on, two frames after the first.
      if (framesLeft_ == 0)
        return Step::Next;
      --framesLeft_;
      return Step::Hold;
    case Op::Until:
      return Until(c);
    case Op::ClockSet:
      // Without an offset the time is a wall time in the zone, whose rules go on to apply.
      if (c.utcOffsetMinutes)
        Clock::SetForTests(c.when, *c.utcOffsetMinutes);
      else
        Clock::SetInZoneForTests(c.when);
      Log::Info("[Script] the clock reads " + FormatRoundTrip(Clock::Now()));
      return Step::NextFrame;
    case Op::ClockAdd:
      // The parser fills either days or seconds, so a non-zero day count tells which kind of shift
      // the line gave.
      if (c.days != 0.0)
        Clock::AdvanceLocalDays(c.days);
      else
        Clock::Advance(c.seconds);
      Log::Info("[Script] the clock reads " + FormatRoundTrip(Clock::Now()));
      return Step::NextFrame;
    case Op::Screenshot:
      return Screenshot(c);
    case Op::ExpectText:
    case Op::ExpectVisible:
    case Op::ExpectHidden:
      return Expect(c);
    case Op::Log:
      std::printf("%s\n", c.text.c_str());
      // Flushed so that the line appears at once, even when the output goes to a pipe or file.
      std::fflush(stdout);
      Log::Info("[Script] " + c.text);
      return Step::Next;
    case Op::Quit:
      Finish(Status::Passed);
      return Step::Next;
  }
  return Fail("unknown command");
}

ScriptRunner::Step ScriptRunner::PressKey(const ScriptCommand& c) {
  // As on the keyboard: the focused input field takes its editing keys, every other key goes to
  // the game (as Input::KeyPressed for this frame).
  if (AnyFieldFocused()) {
    if (c.text == "backspace") {
      TextInput::Backspace();
      return Step::NextFrame;
    }
    if (c.text == "enter" || c.text == "return") {
      TextInput::Submit();
      return Step::NextFrame;
    }
    static const std::pair<const char*, TextInput::Kind> caret[] = {
        {"left", TextInput::Kind::Left},
        {"right", TextInput::Kind::Right},
        {"home", TextInput::Kind::Home},
        {"end", TextInput::Kind::End},
        {"delete", TextInput::Kind::Delete}};
    for (const auto& [name, kind] : caret) {
      if (c.text == name) {
        TextInput::Key(kind);
        return Step::NextFrame;
      }
    }
  }
  const std::optional<Key> key = Script::GameKey(c.text);
  // The parser has refused unknown names, so no key here means one that only an input field takes,
  // such as home or delete.
  if (!key)
    return Fail("no input field has the focus to take the key");
  Input::ScriptKey(*key);
  return Step::NextFrame;
}

ScriptRunner::Step ScriptRunner::Tap(const ScriptCommand& c) {
  // The release comes a frame after the press and at the stored point. The object is not looked up
  // again, as the press may have moved or removed it.
  if (phase_ == 1) {
    Input::ScriptPointer(pressAt_, false);
    return Step::NextFrame;
  }
  if (c.point) {
    if (!OnScreen(*c.point))
      return Fail("the point lies outside the screen of " + std::to_string(Input::ScreenWidth()) +
                  "x" + std::to_string(Input::ScreenHeight()));
    pressAt_ = *c.point;
  } else {
    std::string why;
    GameObject* target = ObjectPath::Resolve(c.path, why);
    if (!target)
      return Fail("'" + c.path + "' does not resolve: " + why);
    // The second test runs only if the first holds, so `why` carries the reason of the test that
    // failed.
    if (!ObjectPath::IsShown(*target, why) || !ObjectPath::IsInteractable(*target, why))
      return Fail("'" + c.path + "' " + why);
    std::optional<glm::vec2> p = ObjectPath::TapPoint(*target, why);
    if (!p)
      return Fail("'" + c.path + "' " + why);
    pressAt_ = *p;
  }
  Input::ScriptPointer(pressAt_, true);
  phase_ = 1;
  return Step::Hold;
}

ScriptRunner::Step ScriptRunner::Drag(const ScriptCommand& c) {
  const glm::vec2 from = c.point.value_or(glm::vec2(0.0f));
  if (phase_ == 0) {
    if (!OnScreen(from) || !OnScreen(c.to))
      return Fail("the drag leaves the screen of " + std::to_string(Input::ScreenWidth()) + "x" +
                  std::to_string(Input::ScreenHeight()));
    Input::ScriptPointer(from, true);
    // Here started_ adds up the time spent so far; for `wait` and `until` it holds the moment of
    // the start.
    started_ = 0.0;
    phase_ = 1;
    return Step::Hold;
  }
  // The pointer has already spent a frame pressed at the end point, and only now is it released
  // there.
  if (phase_ == 2) {
    Input::ScriptPointer(c.to, false);
    return Step::NextFrame;
  }
  started_ += Time::UnscaledDeltaTime();
  // With 0.5 seconds and frames of 0.1 the first move is at t = 0.2, a fifth of the way. The cap
  // at 1 keeps a long frame from overshooting, and a duration of 0 jumps straight to the end
  // without a division by zero.
  const double t = c.seconds > 0.0 ? std::min(1.0, started_ / c.seconds) : 1.0;
  Input::ScriptPointer(from + (c.to - from) * static_cast<float>(t), true);
  if (t >= 1.0)
    phase_ = 2;
  return Step::Hold;
}

ScriptRunner::Step ScriptRunner::Until(const ScriptCommand& c) {
  if (phase_ == 0) {
    // Real time, so the timeout still runs out when the game's own time is slowed or stopped.
    started_ = Time::RealTimeSinceStartExact();
    phase_ = 1;
  }
  std::string why;
  GameObject* target = ObjectPath::Resolve(c.path, why);
  const bool shown = target && ObjectPath::IsShown(*target, why);
  // An object that is gone counts as hidden.
  if (shown != c.hidden)
    return Step::Next;
  // Tested after the state itself, so a timeout of 0 still gets one look at the object before it
  // fails.
  if (Time::RealTimeSinceStartExact() - started_ + 1e-9 < c.seconds)
    return Step::Hold;
  if (c.hidden)
    return Fail("'" + c.path + "' was still visible after " + Seconds(c.seconds) + " s");
  return Fail("'" + c.path + "' did not become visible within " + Seconds(c.seconds) + " s (" +
              (target ? "it " : "") + why + ")");
}

ScriptRunner::Step ScriptRunner::Expect(const ScriptCommand& c) {
  std::string why;
  GameObject* target = ObjectPath::Resolve(c.path, why);
  // Unlike `until PATH hidden`, a path that does not resolve fails here for expect-hidden too.
  if (!target)
    return Fail("'" + c.path + "' does not resolve: " + why);
  if (c.op == Op::ExpectText) {
    std::optional<std::string> shown = ObjectPath::ShownText(*target);
    if (!shown)
      return Fail("'" + c.path + "' shows no text");
    if (*shown != c.text)
      return Fail("'" + c.path + "' shows \"" + *shown + "\", expected \"" + c.text + "\"");
    return Step::Next;
  }
  const bool shown = ObjectPath::IsShown(*target, why);
  if (c.op == Op::ExpectVisible && !shown)
    return Fail("'" + c.path + "' " + why);
  if (c.op == Op::ExpectHidden && shown)
    return Fail("'" + c.path + "' is visible");
  return Step::Next;
}

ScriptRunner::Step ScriptRunner::Screenshot(const ScriptCommand& c) {
  if (phase_ == 0) {
    // Testing the callback first matters, since calling an empty std::function throws.
    if (!host_.captureFrame || !host_.captureFrame(c.text))
      return Fail("screenshot needs a window; run without --headless");
    phase_ = 1;
    return Step::Hold;
  }
  // The result is asked for one frame after the request. An empty text means success, and so does
  // a host that has no captureResult.
  const std::string error = host_.captureResult ? host_.captureResult() : std::string();
  if (!error.empty())
    return Fail(error);
  return Step::Next;
}

}  // namespace kavo
