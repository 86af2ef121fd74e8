#pragma once

namespace kavo {

// The menu scene (scene 0) as far as it goes today: the published catalog of sets and the
// audio and particle services that every later scene uses.
class MenuSceneBuilder {
 public:
  static void Build();
};

}  // namespace kavo
