#pragma once

#include "platform/component.h"

namespace kavo {

// Asks for the permission to post notifications once per run, when its object starts and the
// permission is not granted yet.
class RequestPermissions : public ComponentT<RequestPermissions> {
 public:
  static inline bool HasBeenRequested = false;

  void OnFirstFrame() override;
};

}  // namespace kavo
