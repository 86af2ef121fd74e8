#pragma once

#include <memory>

#include <string>

#include "launch_options.h"
#include "platform/automation/script_runner.h"
#include "platform/backend.h"

namespace kavo {

// The backend a run asks for: a window with the scene, interface and debug drawing, or the
// headless one. Null (with a message on stderr) when the window cannot be had.
std::unique_ptr<Backend> MakeBackend(const LaunchOptions& options);
// True when this build has the desktop backend.
bool HaveDesktop();
// Asks a desktop backend to write the next frame to the screenshot file.
void CaptureNextFrame(Backend& backend);
// After a captured frame: empty when the screenshot was written, else the reason.
std::string ScreenshotProblem(Backend& backend);
// How a play script takes screenshots on this backend (not at all without a window).
ScriptRunner::Host ScriptHostFor(Backend& backend);

}  // namespace kavo
