#include "building/next_color_pattern.h"

#include "building/color_patterns.h"
#include "building/next_color_name.h"
#include "platform/ui/image.h"

namespace kavo {

void NextColorPattern::Refresh() {
  const std::string color = NextColorName::CurrentColor();
  if (!first_ && color == shown_)
    return;
  Image* picture = image.Get();
  if (!picture)
    return;
  first_ = false;
  shown_ = color;
  auto sprite = patterns ? patterns->SquareSprite(color) : nullptr;
  // Without a pattern the picture is see-through: the plain colour under it shows.
  picture->color = sprite ? glm::vec4(1.0f) : glm::vec4(0.0f);
  picture->sprite = std::move(sprite);
}

}  // namespace kavo
