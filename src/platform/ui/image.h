#pragma once

#include <memory>

#include "platform/ui/graphic.h"
#include "platform/render/sprite.h"

namespace kavo {

// A picture (or a plain coloured rectangle when it has no sprite) filling its rectangle.
class Image : public ComponentT<Image, Graphic> {
 public:
  std::shared_ptr<const Sprite> sprite;
  bool preserveAspect = false;
};

}  // namespace kavo
