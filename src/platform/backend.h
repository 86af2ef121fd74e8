#pragma once

#include <string>

namespace kavo {

class World;

// What the frame loop needs from the machine it runs on: time between frames, input, a place to
// draw. The headless backend runs at a fixed step with scripted input; the desktop one opens a
// window.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::string Name() const = 0;
  // Called once before the first frame.
  virtual bool Start() { return true; }
  // Real seconds since the previous frame (the first frame gets one nominal step).
  virtual double FrameSeconds() = 0;
  // Reads input for the frame about to run.
  virtual void PollInput() {}
  // True when the last PollInput received something from the player or the window system.
  virtual bool HadInput() const { return false; }
  // True while the backend shows something of its own that changes by itself (a notice on
  // screen), or must draw the coming frame (a screenshot was asked).
  virtual bool WantsFrames(World&) { return false; }
  // The loop is at rest: waits at most `seconds` for input and returns the real seconds that
  // passed. The next FrameSeconds leaves them out. Without a clock of its own, a backend lets
  // the time pass at once (headless runs stay fast and repeatable).
  virtual double WaitForInput(double seconds) { return seconds; }
  // Draws the frame.
  virtual void Render(World&) {}
  // True when the player closed the window.
  virtual bool QuitRequested() const { return false; }
  // Called once after the last frame.
  virtual void Shutdown() {}
};

}  // namespace kavo
