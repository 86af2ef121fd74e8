#pragma once

#include "launch_options.h"

namespace kavo {

class Backend;
class World;

// Installs the services the game's scenes rely on into the world: physics and pointer presses,
// the interface, an audio mixer (the sound card with a window, a recording one headless), the
// local-notification provider and the simulated advertising service. On the desktop it also adds
// the interface and debug-panel drawing to the window.
void InstallGameServices(World& world, Backend& backend, const LaunchOptions& options);

}  // namespace kavo
