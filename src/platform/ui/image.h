#pragma once

#include <memory>

#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"
#include "platform/visual_hash.h"

namespace kavo {

// A picture (or a plain coloured rectangle when it has no sprite) filling its rectangle.
class Image : public ComponentT<Image, Graphic> {
 public:
  std::shared_ptr<const Sprite> sprite;
  bool preserveAspect = false;

  void HashVisual(VisualHash& hash) const override {
    Graphic::HashVisual(hash);
    hash.Add(static_cast<const void*>(sprite.get()));
    hash.Add(preserveAspect);
  }
};

}  // namespace kavo
