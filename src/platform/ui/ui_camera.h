#pragma once

#include "platform/ui/camera_view.h"

namespace kavo {

// Implemented by camera components so that canvases can be drawn by them and screen points can
// be converted through them. A canvas refers to its camera through a component handle and asks
// for this interface at run time.
class UiCamera {
 public:
  virtual ~UiCamera() = default;
  virtual CameraView UiView() const = 0;
};

}  // namespace kavo
