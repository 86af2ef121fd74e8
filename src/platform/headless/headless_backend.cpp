#include "platform/headless/headless_backend.h"

#include "platform/input/input.h"

namespace kavo {

void HeadlessBackend::PollInput() {
  // Presses and releases last one frame; the script sets the new state.
  auto& input = Input::Mutable();
  input.pressed = false;
  input.released = false;
  input.scroll = {0.0f, 0.0f};
  Input::AdvanceTouches();
  ++frame_;
  if (script_)
    script_(frame_);
  hadInput_ = !queued_.empty();
  auto queued = std::move(queued_);
  queued_.clear();
  for (auto& apply : queued)
    if (apply)
      apply();
}

}  // namespace kavo
