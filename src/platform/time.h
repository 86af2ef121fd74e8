#pragma once

#include <cstdint>

namespace kavo {

// The frame clock. Game time runs with the time scale; real time does not.
// Inside physics-step hooks, DeltaTime() is the fixed step.
class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;

  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static float TimeSinceStart() { return static_cast<float>(TimeSinceStartExact()); }
  static float RealTimeSinceStart() { return static_cast<float>(RealTimeSinceStartExact()); }
  static double TimeSinceStartExact();
  static double RealTimeSinceStartExact();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static std::uint64_t FrameCount();
  static bool InPhysicsStep();

  // Driven by the engine's frame loop.
  struct State {
    double gameTime = 0.0;
    double realTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    std::uint64_t frameCount = 0;
    bool inPhysicsStep = false;
  };
  static State& Current();
  static void Reset();
};

}  // namespace kavo
