/*
 * Looks up the element's rectangle on its owner and feeds the tint to the visual hash, which Image
 * extends.
 */
#include "platform/ui/graphic.h"

#include "platform/visual_hash.h"

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

RectTransform* Graphic::rectTransform() const {
  if (!HasOwner())
    return nullptr;
  return gameObject().GetComponent<RectTransform>().Get();
}

void Graphic::HashVisual(VisualHash& hash) const {
  hash.Add(color);
}

}  // namespace kavo
