#include "autoplay_system.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace kavo {

void AutoplaySystem::OnFrameBegin() {
  // After the window's own input: the scripted pointer is what this frame sees.
  player_.Step();
  if (!player_.Done())
    return;
  if (framesDone_ == 0)
    Log::Info("Autoplay: the set is complete after " + std::to_string(player_.Taps()) + " taps");
  if (++framesDone_ >= 60)
    Engine::Quit();
}

}  // namespace kavo
