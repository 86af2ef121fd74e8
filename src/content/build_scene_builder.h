#pragma once

namespace kavo {

// Composes the build scene (scene 1) from assets/scenes/build.json, one builder per part, each
// reading its own section of the file (src/content/build/): the floor and its "Wall"s
// (FloorBuilder), the camera tagged "PieceCamera", the spawn point and the turntable with its
// rotator (CameraBuilder), the heads-up display with its buttons (HudBuilder) and the
// completion overlay (CompletionOverlayBuilder). It then wires them into the controller (the
// sections "controller" and "highlight"), adds the search hint, the restart question, the
// auto-build buttons and the audio and particle services. Builds the set in
// the session's build.SelectedSet.
class BuildSceneBuilder {
 public:
  static void Build();
};

}  // namespace kavo
