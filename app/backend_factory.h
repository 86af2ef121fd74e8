#pragma once

#include <memory>

#include "launch_options.h"
#include "platform/backend.h"

namespace kavo {

// The backend a run asks for: a window with the scene, interface and debug drawing, or the
// headless one. Null (with a message on stderr) when the window cannot be had.
std::unique_ptr<Backend> MakeBackend(const LaunchOptions& options);
// True when this build has the desktop backend.
bool HaveDesktop();
// Asks a desktop backend to write the next frame to the screenshot file.
void CaptureNextFrame(Backend& backend);

}  // namespace kavo
