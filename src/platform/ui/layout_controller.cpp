/*
 * Keeps the registry of enabled layout components and detects changed settings by comparing
 * snapshots. Enabling or disabling one also reports a structure change to the world.
 */
#include "platform/ui/layout_controller.h"

#include "platform/game_object.h"
#include "platform/ui/enabled_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace kavo {

namespace {
EnabledRegistry<LayoutController>& Registry() {
  static EnabledRegistry<LayoutController> registry;
  return registry;
}
}  // namespace

std::vector<LayoutController*> LayoutController::Active() {
  return Registry().Items();
}

void LayoutController::OnEnable() {
  Registry().Add(this);
  // An empty snapshot makes the next TakeSettingsChange report a change as soon as Settings yields
  // any number.
  seen_.clear();
  World::NoteStructureChange();
}

void LayoutController::OnDisable() {
  Registry().Remove(this);
  World::NoteStructureChange();
}

RectTransform* LayoutController::rectTransform() const {
  return HasOwner() ? gameObject().GetComponent<RectTransform>().Get() : nullptr;
}

bool LayoutController::TakeSettingsChange() {
  std::vector<float> now;
  Settings(now);
  if (now == seen_)
    return false;
  seen_ = std::move(now);
  return true;
}

}  // namespace kavo
