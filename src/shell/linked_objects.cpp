/*
 * Drives two lists of objects to opposite active states, skipping handles that give no object.
 */
#include "shell/linked_objects.h"

namespace kavo {

void LinkedObjects::Apply(bool on) {
  for (const Handle<GameObject>& object : shown)
    if (GameObject* o = object.Get())
      o->SetActive(on);
  for (const Handle<GameObject>& object : hidden)
    if (GameObject* o = object.Get())
      o->SetActive(!on);
}

}  // namespace kavo
