/*
 * Numbers objects and redirects handles after a tree of objects has been copied. While a
 * CloneContext is active on a thread, handles that are copied, moved or assigned there list
 * themselves in it. Map pairs originals with clones, and Finish points the listed handles whose
 * target was mapped at the matching clone. Contexts nest through previous_, and the active context
 * belongs to its thread.
 */
#include "platform/object.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "platform/clone_context.h"

namespace kavo {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
thread_local CloneContext* activeClone = nullptr;
thread_local std::uint64_t nextCloneSerial = 0;
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {}
// A copy is an object of its own: it takes a new id, and its destruction flags start out false.
Object::Object(const Object&)
    : std::enable_shared_from_this<Object>(), instanceId_(nextInstanceId++) {}

HandleBase::HandleBase(const HandleBase& other) : target_(other.target_) {
  Track();
}
HandleBase::HandleBase(HandleBase&& other) noexcept : target_(std::move(other.target_)) {
  Track();
}
HandleBase& HandleBase::operator=(const HandleBase& other) {
  target_ = other.target_;
  Track();
  return *this;
}
HandleBase& HandleBase::operator=(HandleBase&& other) noexcept {
  target_ = std::move(other.target_);
  Track();
  return *this;
}
HandleBase::~HandleBase() {
  // The context keeps plain pointers to its handles, so one that dies must leave the list before
  // Redirect writes through it.
  Untrack();
}

void HandleBase::Track() {
  // The serial tells whether this clone lists the handle already, so repeated assignments add it
  // once.
  if (!activeClone || trackedBy_ == activeClone->serial_)
    return;
  trackedBy_ = activeClone->serial_;
  activeClone->tracked_.push_back(this);
}
void HandleBase::Untrack() {
  if (!activeClone || trackedBy_ != activeClone->serial_)
    return;
  trackedBy_ = 0;
  // Handles that go away during a clone are mostly temporaries, listed last.
  auto& tracked = activeClone->tracked_;
  auto it = std::find(tracked.rbegin(), tracked.rend(), this);
  if (it != tracked.rend())
    tracked.erase(std::next(it).base());
}

CloneContext::CloneContext() : previous_(nullptr), serial_(0) {
  map_.reserve(8);
  Begin();
}
void CloneContext::Begin() {
  if (!finished_)
    return;
  previous_ = activeClone;
  // Counts from 1, which leaves 0 free to mean that no clone lists the handle.
  serial_ = ++nextCloneSerial;
  finished_ = false;
  activeClone = this;
}
CloneContext::~CloneContext() {
  // Unfinished only when copying failed half-way: the clones are gone with the exception.
  if (!finished_)
    Redirect(false);
}
CloneContext* CloneContext::Active() {
  return activeClone;
}

void CloneContext::Map(const Object* original, const std::shared_ptr<Object>& clone) {
  // Only the raw address is kept, so the clone must stay alive until Finish.
  map_.emplace_back(original, clone.get());
}

void CloneContext::Finish() {
  Redirect(true);
}

void CloneContext::Redirect(bool clonesAlive) {
  if (finished_)
    return;
  finished_ = true;
  activeClone = previous_;
  if (tracked_.empty()) {
    map_.clear();
    return;
  }
  // Each original of the tree is mapped once.
  std::sort(map_.begin(), map_.end(), [](const auto& a, const auto& b) {
    // std::less orders unrelated pointers reliably, which the plain operator does not promise. The
    // search below must use the same order.
    return std::less<const Object*>()(a.first, b.first);
  });
  for (HandleBase* handle : tracked_) {
    handle->trackedBy_ = 0;
    auto target = handle->target_.lock();
    if (!target)
      continue;
    const Object* key = target.get();
    auto it =
        std::lower_bound(map_.begin(), map_.end(), key, [](const auto& entry, const Object* k) {
          return std::less<const Object*>()(entry.first, k);
        });
    // A target outside the copied tree has no entry and is kept. After a failed copy the handle is
    // emptied without touching the clone's address, which may no longer be valid.
    if (it != map_.end() && it->first == key)
      handle->target_ = clonesAlive ? it->second->weak_from_this() : std::weak_ptr<Object>();
  }
  tracked_.clear();
  map_.clear();
}

}  // namespace kavo
