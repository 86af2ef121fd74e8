#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace kavo {

// Active while an object tree is copied: collects every handle copied into the clones and, once
// all clones exist, redirects those that point into the original tree to the counterparts.
// A context may copy several trees one after the other (Begin again after Finish): each tree's
// handles are redirected within that tree only, and the lists keep their room.
class CloneContext {
 public:
  // Begins tracking at once.
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* Active();

  // Tracks the handles of a further tree, after Finish.
  void Begin();
  void Map(const Object* original, const std::shared_ptr<Object>& clone);
  // Redirects the tracked handles and ends tracking. Call once, after all copies are made and
  // while they are alive.
  void Finish();

 private:
  friend class HandleBase;
  // Handles that point at a mapped original go to its clone, or nowhere when the clones are gone.
  void Redirect(bool clonesAlive);
  // Most clones are a brick or a piece: a handful of objects and handles. Plain arrays cost
  // far fewer allocations than hash tables for those; the map is sorted once for the lookups.
  // The clones are held by the copied tree until Finish; no counts are taken for them.
  std::vector<std::pair<const Object*, Object*>> map_;
  std::vector<HandleBase*> tracked_;
  CloneContext* previous_;
  std::uint64_t serial_;  // marks the handles listed in tracked_
  bool finished_ = true;  // not tracking
};

}  // namespace kavo
