#include "platform/ui/graphic.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

RectTransform* Graphic::rectTransform() const {
  if (!HasOwner())
    return nullptr;
  return gameObject().GetComponent<RectTransform>().Get();
}

}  // namespace kavo
