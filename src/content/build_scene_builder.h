#pragma once

namespace kavo {

// Composes the build scene (scene 1) from assets/scenes/build.json: the floor and its four
// "Wall"s, the camera (tagged "PieceCamera"), the spawn point, the turntable with its rotator,
// the heads-up display with its overlay and buttons, the search hint, the controller, and the
// audio and particle services. Builds the set in GameSession::Current().build.SelectedSet.
class BuildSceneBuilder {
 public:
  static void Build();
};

}  // namespace kavo
