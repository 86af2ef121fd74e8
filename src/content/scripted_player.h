#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace kavo {

class GameObject;

// A player who always finds the right piece, for headless runs (kavo-sim, tests). One decision
// per frame, written into the scripted pointer before the frame runs: whenever a copy of the
// required brick (or an interchangeable one) lies still on the floor and is not covered, it
// presses the pointer on its screen point, seen through the pieces' camera, and releases it
// there in the next frame: a tap. When every wanted copy stays covered by another piece, it
// drags the covering piece aside.
//
// By default it taps the moment a piece lies still. With a pace it takes a person's time: the
// next brick is tapped only once its search time has passed since the last brick was placed,
// and a drag to free a covered piece adds its own time. The time may pass on the clock at once,
// without frames (nothing moves while the player looks).
class ScriptedPlayer {
 public:
  struct Pace {
    // Seconds to find the next brick, given the pieces lying on the floor and how many of them
    // have its colour but are not it.
    std::function<double(int onFloor, int alike)> search;
    // Seconds a drag of a covering piece costs.
    std::function<double()> drag;
    // Lets the time pass without running frames (at most a second a frame).
    bool passTime = false;
  };
  ScriptedPlayer() = default;
  explicit ScriptedPlayer(Pace pace) : pace_(std::move(pace)) {}

  // Call at the start of every frame (a headless backend's input script).
  void Step();
  // True once the set is complete, or was complete when it opened.
  bool Done() const { return done_; }
  // Bricks placed when the model became ready (-1 until then).
  int StartIndex() const { return startIndex_; }
  int Taps() const { return taps_; }
  int Drags() const { return drags_; }

 private:
  // Below these a piece lies still (world units per second, radians per second).
  static constexpr float kStillSpeed = 0.05f;
  static constexpr float kStillSpin = 0.5f;
  // How high above the floor the lowest point of a resting piece may be (it may lie on a plate).
  static constexpr float kFloorSlack = 0.6f;

  enum class Phase { Looking, Pressed, Dragging };
  static std::vector<int> Candidates();
  static bool OnTheFloor(const GameObject& piece);
  // False while the player is still busy looking (or dragging) for the current brick; the
  // time left passes on the clock when the pace lets it.
  bool Ready(bool haveTarget);
  void CountFloor(const std::vector<int>& candidates, int& onFloor, int& alike) const;

  Phase phase_ = Phase::Looking;
  glm::vec2 pointer_{0.0f};
  glm::vec2 dragStep_{0.0f};
  int dragFrame_ = 0;
  int waiting_ = 0;
  int startIndex_ = -1;
  int taps_ = 0;
  int drags_ = 0;
  bool done_ = false;
  Pace pace_;
  // The brick looked for, when its look began, and when the player is done looking (-1: not
  // drawn yet); time owed to the last drag.
  int lookingFor_ = -1;
  double lookStart_ = 0.0;
  double dueAt_ = -1.0;
  double busyUntil_ = 0.0;
};

}  // namespace kavo
