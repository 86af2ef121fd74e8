/*
 * Holds the single clock state of the process: the getters read it, and whoever drives the frames
 * writes it through Current().
 */
#include "platform/time.h"

#include <cmath>

namespace kavo {

namespace {
Time::State state;
}

Time::State& Time::Current() {
  return state;
}
void Time::Reset() {
  state = State{};
}

float Time::DeltaTime() {
  // Only this getter switches to 0.02 during a physics step; UnscaledDeltaTime() keeps the frame's
  // value.
  return state.inPhysicsStep ? kFixedDeltaTime : state.deltaTime;
}
float Time::UnscaledDeltaTime() {
  return state.unscaledDeltaTime;
}
double Time::TimeSinceStartExact() {
  return state.gameTime;
}
double Time::RealTimeSinceStartExact() {
  return state.realTime;
}
float Time::TimeScale() {
  return state.timeScale;
}
void Time::SetTimeScale(float scale) {
  // Negative, NaN and infinite scales all become 0.
  state.timeScale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f;
}
std::uint64_t Time::FrameCount() {
  return state.frameCount;
}
bool Time::InPhysicsStep() {
  return state.inPhysicsStep;
}

}  // namespace kavo
