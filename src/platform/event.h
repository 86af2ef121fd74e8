#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kavo {

using SubscriptionId = std::uint64_t;

// A multicast event. Subscribing and unsubscribing replace the handler list as a whole, so a
// handler may unsubscribe itself or any other handler while the event is being raised: the
// raise in progress goes on over the list as it was when it began. A copy (a component cloned
// with its object) copies every handler on its own, so handles captured by a handler are
// redirected by the clone context like any other handle of the cloned tree.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other)
      : list_(other.list_ ? std::make_shared<const List>(*other.list_) : nullptr),
        lastId_(other.lastId_) {}
  Event& operator=(const Event& other) {
    if (this != &other) {
      list_ = other.list_ ? std::make_shared<const List>(*other.list_) : nullptr;
      lastId_ = other.lastId_;
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  SubscriptionId Subscribe(Handler handler) {
    if (!handler)
      return 0;
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    SubscriptionId id = ++lastId_;
    next->push_back({id, std::move(handler)});
    list_ = std::move(next);
    return id;
  }
  // False when no such subscription exists.
  bool Unsubscribe(SubscriptionId id) {
    if (!list_ || id == 0)
      return false;
    auto next = std::make_shared<List>();
    next->reserve(list_->size());
    bool found = false;
    for (auto& entry : *list_) {
      if (entry.id == id && !found) {
        found = true;
        continue;
      }
      next->push_back(entry);
    }
    if (!found)
      return false;
    list_ = next->empty() ? nullptr : std::move(next);
    return true;
  }
  void Raise(Args... args) const {
    auto snapshot = list_;
    if (!snapshot)
      return;
    for (auto& entry : *snapshot)
      entry.handler(args...);
  }
  bool HasSubscribers() const { return list_ && !list_->empty(); }
  std::size_t SubscriberCount() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  struct Entry {
    SubscriptionId id;
    Handler handler;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
  SubscriptionId lastId_ = 0;
};

// Unsubscribes when it goes out of scope.
template <class... Args>
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
      : event_(&event), id_(event.Subscribe(std::move(handler))) {}
  ScopedSubscription(ScopedSubscription&& o) noexcept
      : event_(std::exchange(o.event_, nullptr)), id_(std::exchange(o.id_, 0)) {}
  ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
    if (this != &o) {
      Reset();
      event_ = std::exchange(o.event_, nullptr);
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  ~ScopedSubscription() { Reset(); }
  void Reset() {
    if (event_)
      event_->Unsubscribe(id_);
    event_ = nullptr;
    id_ = 0;
  }

 private:
  Event<Args...>* event_ = nullptr;
  SubscriptionId id_ = 0;
};

}  // namespace kavo
