#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/world.h"

namespace kavo {

// The listeners of a widget event (a click, a new value). Each listener runs under the engine's
// guard, so one that throws is logged and the others still run. Adding or removing listeners
// while the event runs affects the next run only. Copied with the widget when its object is
// cloned: each listener is copied on its own, so the handles it captured go through the clone
// context and a listener that captured a handle into the cloned tree acts on the clone's
// counterpart. (Capture handles, not raw pointers, for that to work.)
template <class... Args>
class ListenerList {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = std::uint64_t;

  ListenerList() = default;
  ListenerList(const ListenerList& other)
      : list_(other.list_ ? std::make_shared<const List>(*other.list_) : nullptr),
        lastId_(other.lastId_) {}
  ListenerList& operator=(const ListenerList& other) {
    if (this != &other) {
      list_ = other.list_ ? std::make_shared<const List>(*other.list_) : nullptr;
      lastId_ = other.lastId_;
    }
    return *this;
  }
  ListenerList(ListenerList&&) noexcept = default;
  ListenerList& operator=(ListenerList&&) noexcept = default;

  // 0 (and nothing added) for an empty function.
  Id Add(Listener listener) {
    if (!listener)
      return 0;
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back({++lastId_, std::move(listener)});
    list_ = std::move(next);
    return lastId_;
  }
  bool Remove(Id id) {
    if (!list_)
      return false;
    auto next = std::make_shared<List>();
    bool found = false;
    for (auto& e : *list_) {
      if (e.id == id && !found)
        found = true;
      else
        next->push_back(e);
    }
    if (found)
      list_ = std::move(next);
    return found;
  }
  void RemoveAll() { list_.reset(); }
  std::size_t Count() const { return list_ ? list_->size() : 0; }

  void Invoke(const Component* owner, const char* what, Args... args) const {
    auto snapshot = list_;
    if (!snapshot)
      return;
    for (auto& e : *snapshot)
      World::Guard(owner, what, [&] { e.listener(args...); });
  }

 private:
  struct Entry {
    Id id;
    Listener listener;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
  Id lastId_ = 0;
};

}  // namespace kavo
