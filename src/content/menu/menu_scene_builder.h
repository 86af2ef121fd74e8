#pragma once

namespace kavo {

// Composes the menu scene (scene 0) from the data under assets/scenes/menu/: the camera and the
// stage where the collection's models turn, the header, one panel per tab with the tab bar and
// the tab group, the settings, the start-up logo, the catalog, the menu controller and the
// audio and particle services that outlive the scene.
class MenuSceneBuilder {
 public:
  static void Build();
};

}  // namespace kavo
