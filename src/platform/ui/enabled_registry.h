#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/object.h"

namespace kavo {

// The enabled components of one kind, in the order they were enabled: added by their enable
// hook, removed by their disable hook. Entries are weak, so a world torn down without hooks
// leaves nothing dangling behind.
template <class T>
class EnabledRegistry {
 public:
  void Add(T* item) {
    if (std::none_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.item == item; }))
      entries_.push_back({item, item->weak_from_this()});
  }
  void Remove(const T* item) {
    std::erase_if(entries_, [&](const Entry& e) { return e.item == item; });
  }
  std::vector<T*> Items() {
    std::erase_if(entries_, [](const Entry& e) {
      auto o = e.alive.lock();
      return !o || o->IsDestroyed();
    });
    std::vector<T*> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
      out.push_back(e.item);
    return out;
  }

 private:
  struct Entry {
    T* item;
    std::weak_ptr<Object> alive;
  };
  std::vector<Entry> entries_;
};

}  // namespace kavo
