#pragma once

#include "platform/component.h"

namespace kavo {

// Asks for the permission to post notifications once per game (the session's
// `engagement.HasBeenRequested`), when its object starts and the permission is not granted yet.
class RequestPermissions : public ComponentT<RequestPermissions> {
 public:
  void OnFirstFrame() override;
};

}  // namespace kavo
