#pragma once

#include "platform/component.h"
#include "platform/object.h"
#include "platform/ui/image.h"

namespace kavo {

// Dims its image to half while the sound volume is 0.
class SoundButton : public ComponentT<SoundButton> {
 public:
  Handle<Image> img;

  void CheckSound();
  void OnFirstFrame() override { CheckSound(); }
};

}  // namespace kavo
