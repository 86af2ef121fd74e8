/*
 * Switches the shown objects on while at least one live object in `with` is active in the
 * hierarchy; an empty list hides them.
 */
#include "shell/shown_with_any.h"

#include <algorithm>

namespace kavo {

void ShownWithAny::Apply() {
  const bool on = std::any_of(with.begin(), with.end(), [](const Handle<GameObject>& o) {
    const GameObject* object = o.Get();
    return object && object->ActiveInHierarchy();
  });
  for (const Handle<GameObject>& object : shown)
    if (GameObject* o = object.Get(); o && o->ActiveSelf() != on)
      o->SetActive(on);
}

}  // namespace kavo
