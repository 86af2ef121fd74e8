#include "platform/headless/headless_backend.h"

namespace kavo {

void HeadlessBackend::PollInput() {
  ++frame_;
  if (script_)
    script_(frame_);
}

}  // namespace kavo
