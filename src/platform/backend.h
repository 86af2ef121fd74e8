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
  // Draws the frame.
  virtual void Render(World&) {}
  // True when the player closed the window.
  virtual bool QuitRequested() const { return false; }
  // Called once after the last frame.
  virtual void Shutdown() {}
};

}  // namespace kavo
