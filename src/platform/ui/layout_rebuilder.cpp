/*
 * Collects the active layout controllers below one root, sorts them by depth and runs the fitters
 * and then the groups for each axis. An index of layout components is shared with LayoutGroup
 * during the pass, and the root applies the resulting layout at the end.
 */
#include "platform/ui/layout_rebuilder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/layout_element.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace kavo {

void LayoutRebuilder::Rebuild(RectTransform& root) {
  if (!root.HasOwner())
    return;
  const GameObject* top = &root.gameObject();
  std::vector<std::pair<int, ContentSizeFitter*>> fitters;
  std::vector<std::pair<int, LayoutGroup*>> groups;
  LayoutGroup::ControllerIndex index;
  for (LayoutController* c : LayoutController::Active()) {
    if (!c->HasOwner() || !c->Enabled() || !c->gameObject().ActiveInHierarchy() ||
        !c->rectTransform())
      continue;
    // Filled before the check for the root, so it also holds controllers under other canvases. If
    // an object has several of a kind, the first one in the list is used.
    auto& entry = index[&c->gameObject()];
    if (auto* e = dynamic_cast<LayoutElement*>(c); e && !entry.element)
      entry.element = e;
    if (auto* g = dynamic_cast<LayoutGroup*>(c); g && !entry.group)
      entry.group = g;
    // Counts the steps up to the root, which itself has depth 0.
    int depth = 0;
    const GameObject* o = &c->gameObject();
    while (o != top && o->Parent()) {
      o = o->Parent();
      ++depth;
    }
    if (o != top)
      continue;  // under another canvas
    if (auto* f = dynamic_cast<ContentSizeFitter*>(c))
      fitters.emplace_back(depth, f);
    else if (auto* g = dynamic_cast<LayoutGroup*>(c))
      groups.emplace_back(depth, g);
  }
  // Deepest first, so an outer fitter reads sizes that inner fitters have already set.
  std::stable_sort(fitters.begin(), fitters.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  // Outermost first, because a nested group divides up the size its parent group has just given
  // it.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  LayoutGroup::SetIndex(&index);
  // Widths are finished before heights, since a flexible grid's row count depends on its width.
  for (int axis = 0; axis < 2; ++axis) {
    for (auto& [depth, f] : fitters) {
      ContentSizeFitter::FitMode mode = f->Fit(axis);
      if (mode == ContentSizeFitter::FitMode::Unconstrained)
        continue;
      RectTransform& rt = *f->rectTransform();
      auto kind = mode == ContentSizeFitter::FitMode::MinSize ? LayoutGroup::SizeKind::Min
                                                              : LayoutGroup::SizeKind::Preferred;
      LayoutGroup::SetSizeAlongAxis(rt, axis, LayoutGroup::SizeOf(rt, axis, kind));
    }
    for (auto& [depth, g] : groups)
      g->Place(axis);
  }
  // The index is a local variable, so the shared pointer must be cleared before it goes out of
  // scope.
  LayoutGroup::SetIndex(nullptr);
  root.ApplyLayout();
}

}  // namespace kavo
