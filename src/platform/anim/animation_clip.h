#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kavo {

// What a track of a clip drives on its target object.
enum class AnimatedProperty {
  LocalPosition,     // x, y, z
  LocalEulerAngles,  // degrees, x, y, z
  LocalScale,        // x, y, z
  Color,             // r, g, b, a of the object's graphics (images, labels)
  Alpha,             // x = alpha of the object's graphics, colour kept
};

struct Keyframe {
  float time = 0.0f;
  glm::vec4 value{0.0f};
};

// One property of one object, keyframed with linear interpolation; before the first key the
// first value holds, after the last the last one.
struct AnimationTrack {
  // Path of the target below the animator's object, by child names separated by '/'; empty for
  // the animator's own object.
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Keyframe> keys;  // by increasing time

  glm::vec4 Evaluate(float time) const;
};

// A named call at a moment of a clip, delivered to the AnimationEventReceiver components of
// the animator's object.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;
};

// A short keyframed animation. A data asset shared through std::shared_ptr<const AnimationClip>.
class AnimationClip {
 public:
  std::string name;
  // Seconds; at least the time of the last key or event (Length() takes the larger).
  float length = 0.0f;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  float Length() const;
  AnimationClip& AddTrack(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
  // An event at the very end of the clip (every loop for a looping clip).
  AnimationClip& AddEndEvent(std::string function);
  AnimationClip& AddEvent(float time, std::string function);
};

}  // namespace kavo
