#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/object.h"

namespace kavo {

class ColorPatterns;
class Image;

// The pattern of the next brick's colour, over the colour square: it follows the highlighted
// brick as the colour's name does. A colour without a pattern leaves the square plain.
class NextColorPattern : public ComponentT<NextColorPattern> {
 public:
  Handle<Image> image;
  std::shared_ptr<const ColorPatterns> patterns;

  void OnFrame() override { Refresh(); }
  void Refresh();

 private:
  std::string shown_;
  bool first_ = true;
};

}  // namespace kavo
