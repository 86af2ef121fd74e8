/*
 * Samples keyframed tracks at a given time and builds clips through chained calls. AddTrack leaves
 * the keys sorted by time, which the binary search in Evaluate relies on; keys written straight
 * into a track must already be in order.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace kavo {

glm::vec4 AnimationTrack::Evaluate(float time) const {
  if (keys.empty())
    return glm::vec4(0.0f);
  // Written as a negation so that a NaN time also ends here and does not reach the search.
  if (!(time > keys.front().time))
    return keys.front().value;
  if (time >= keys.back().time)
    return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  auto prev = next - 1;
  float span = next->time - prev->time;
  if (!(span > 0.0f))
    return next->value;
  float u = (time - prev->time) / span;
  // With values 0 at 1 s and 10 at 3 s, a time of 1.5 gives u = 0.25 and a result of 2.5.
  return prev->value + (next->value - prev->value) * u;
}

float AnimationClip::Length() const {
  float l = std::isfinite(length) ? std::max(length, 0.0f) : 0.0f;
  for (auto& t : tracks)
    if (!t.keys.empty() && std::isfinite(t.keys.back().time))
      l = std::max(l, t.keys.back().time);
  for (auto& e : events)
    if (std::isfinite(e.time))
      l = std::max(l, e.time);
  return l;
}

AnimationClip& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                       std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  tracks.push_back({std::move(path), property, std::move(keys)});
  return *this;
}

AnimationClip& AnimationClip::AddEndEvent(std::string function) {
  // A negative time marks the end of the clip; Animator::Advance puts Length() in its place.
  events.push_back({-1.0f, std::move(function)});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
  events.push_back({time, std::move(function)});
  return *this;
}

}  // namespace kavo
