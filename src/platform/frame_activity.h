#pragma once

namespace kavo {

// Tells the frame loop that something moved or animated by itself this frame (an animator
// playing a clip, particles in the air), so that a window that sleeps while nothing changes
// keeps running at full rate. The engine clears it at the start of every frame; input,
// routines, physics and what is on screen are watched by the engine itself.
class FrameActivity {
 public:
  static void Note() { noted_ = true; }
  static bool Noted() { return noted_; }
  static void Clear() { noted_ = false; }

 private:
  static inline bool noted_ = false;
};

}  // namespace kavo
