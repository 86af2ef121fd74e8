#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/automation/script.h"
#include "platform/engine_system.h"

namespace kavo {

class World;

// Plays a script through the input path a player uses: presses, releases and drags of the
// pointer in screen pixels and typed text, set at the start of each frame. Commands that give
// input end their frame; checks and log lines run at once. Each new command waits until a
// scene load has finished and the new scene has run one frame; the first command waits for the
// first frame of the scene loaded at start. The run ends (Engine::Quit)
// when the script quits, runs out of lines or a line fails.
class ScriptRunner : public EngineSystem {
 public:
  enum class Status { Running, Passed, Failed };

  // What the runner needs from the window, if there is one.
  struct Host {
    // Arms a capture of the frame about to be drawn into the file; false without a window.
    std::function<bool(const std::string& path)> captureFrame;
    // After that frame: empty when the picture was written, else the reason.
    std::function<std::string()> captureResult;
  };

  ScriptRunner(Script script, Host host);
  // Adds a runner to the world and returns it.
  static std::shared_ptr<ScriptRunner> Install(World& world, Script script, Host host = {});

  void OnFrameBegin() override;
  void OnFrameEnd() override;

  Status GetStatus() const { return status_; }
  // "FILE:LINE: what failed" once the script failed.
  const std::string& Failure() const { return failure_; }
  // 0 when every line held, 1 otherwise (a run that ended before the script is a failure).
  int ExitCode() const { return status_ == Status::Passed ? 0 : 1; }
  // The run ended before the script did (frame limit, window closed): fails the current line.
  void EndedEarly(const std::string& why);

 private:
  enum class Step { Next, NextFrame, Hold, Fail };
  Step Run(const ScriptCommand& c);
  Step PressKey(const ScriptCommand& c);
  Step Tap(const ScriptCommand& c);
  Step Drag(const ScriptCommand& c);
  Step Until(const ScriptCommand& c);
  Step Expect(const ScriptCommand& c);
  Step Screenshot(const ScriptCommand& c);
  Step Fail(const std::string& why);
  void Finish(Status status);
  std::string Where(int line) const;

  Script script_;
  Host host_;
  std::size_t next_ = 0;
  int phase_ = 0;  // progress of the current command
  Status status_ = Status::Running;
  std::string failure_;
  std::string pendingFailure_;
  // Progress of commands that span frames.
  glm::vec2 pressAt_{0.0f};
  double started_ = 0.0;
  std::uint64_t framesLeft_ = 0;
  // Frames to let pass after a scene load (and at the start) before the next command starts.
  int settle_ = 1;
  int lastScene_ = -1;
};

}  // namespace kavo
