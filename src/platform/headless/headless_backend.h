#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend.h"

namespace kavo {

// Runs frames at a fixed step, draws nothing, and lets a script set the input of each frame.
// Deterministic: the same script and seed give the same run.
class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(double frameSeconds = 1.0 / 60.0) : frameSeconds_(frameSeconds) {}
  std::string Name() const override { return "headless"; }
  double FrameSeconds() override { return frameSeconds_; }
  void SetFrameSeconds(double s) { frameSeconds_ = s > 0.0 ? s : frameSeconds_; }
  // Called at the start of each frame with the number of the frame about to run (1 = first).
  void SetInputScript(std::function<void(std::uint64_t frame)> script) {
    script_ = std::move(script);
  }
  void PollInput() override;
  bool HadInput() const override { return hadInput_; }
  // Input that arrives while the loop may be at rest: it ends the wait, and `apply` sets the
  // input state when the next frame reads its input (after the script).
  void QueueInput(std::function<void()> apply) { queued_.push_back(std::move(apply)); }
  // Waiting at rest takes no real time: it ends at once when input is queued, else the time
  // asked for is reported as waited.
  double WaitForInput(double seconds) override { return queued_.empty() ? seconds : 0.0; }

 private:
  double frameSeconds_;
  std::vector<std::function<void()>> queued_;
  bool hadInput_ = false;
  std::uint64_t frame_ = 0;
  std::function<void(std::uint64_t)> script_;
};

}  // namespace kavo
