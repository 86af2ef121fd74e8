#include "platform/object.h"

#include <atomic>

#include "platform/clone_context.h"

namespace kavo {

namespace {
std::atomic<std::uint64_t> nextInstanceId{1};
thread_local CloneContext* activeClone = nullptr;
}  // namespace

Object::Object() : instanceId_(nextInstanceId++) {}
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
  Untrack();
}

void HandleBase::Track() {
  if (activeClone)
    activeClone->tracked_.insert(this);
}
void HandleBase::Untrack() {
  if (activeClone)
    activeClone->tracked_.erase(this);
}

CloneContext::CloneContext() : previous_(activeClone) {
  activeClone = this;
}
CloneContext::~CloneContext() {
  if (!finished_)
    Finish();
}
CloneContext* CloneContext::Active() {
  return activeClone;
}

void CloneContext::Map(const Object* original, const std::shared_ptr<Object>& clone) {
  map_[original] = clone;
}

void CloneContext::Finish() {
  if (finished_)
    return;
  finished_ = true;
  activeClone = previous_;
  for (HandleBase* handle : tracked_) {
    auto target = handle->target_.lock();
    if (!target)
      continue;
    auto it = map_.find(target.get());
    if (it != map_.end())
      handle->target_ = it->second;
  }
  tracked_.clear();
}

}  // namespace kavo
