#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "platform/object.h"

namespace kavo {

// Active while an object tree is copied: collects every handle copied into the clones and, once
// all clones exist, redirects those that point into the original tree to the counterparts.
class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  static CloneContext* Active();

  void Map(const Object* original, const std::shared_ptr<Object>& clone);
  // Redirects the tracked handles and ends tracking. Call once, after all copies are made.
  void Finish();

 private:
  friend class HandleBase;
  std::unordered_map<const Object*, std::weak_ptr<Object>> map_;
  std::unordered_set<HandleBase*> tracked_;
  CloneContext* previous_;
  bool finished_ = false;
};

}  // namespace kavo
