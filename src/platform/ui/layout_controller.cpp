#include "platform/ui/layout_controller.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/world.h"

namespace kavo {

namespace {
// Weak entries: a world torn down without hooks leaves no dangling controller behind.
struct Entry {
  LayoutController* controller;
  std::weak_ptr<Object> alive;
};
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}
}  // namespace

std::vector<LayoutController*> LayoutController::Active() {
  auto& r = Registry();
  std::erase_if(r, [](const Entry& e) {
    auto o = e.alive.lock();
    return !o || o->IsDestroyed();
  });
  std::vector<LayoutController*> out;
  out.reserve(r.size());
  for (const Entry& e : r)
    out.push_back(e.controller);
  return out;
}

void LayoutController::OnEnable() {
  auto& r = Registry();
  if (std::none_of(r.begin(), r.end(), [&](const Entry& e) { return e.controller == this; }))
    r.push_back({this, weak_from_this()});
  seen_.clear();
  World::NoteStructureChange();
}

void LayoutController::OnDisable() {
  std::erase_if(Registry(), [&](const Entry& e) { return e.controller == this; });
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
