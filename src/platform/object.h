#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace kavo {

class World;

// Base of everything that lives in a scene: objects and their components.
// Lifetime is owned by the world; game code refers to them through Handle<T>.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  std::uint64_t InstanceId() const { return instanceId_; }
  // True once the object has really been destroyed (at the end of the frame of the request).
  bool IsDestroyed() const { return destroyed_; }
  // True from the moment destruction was asked for.
  bool IsDestroyRequested() const { return destroyRequested_; }

 private:
  friend class World;
  friend class GameObject;
  std::uint64_t instanceId_;
  bool destroyed_ = false;
  bool destroyRequested_ = false;
};

// Thrown when game code goes through a handle whose target is absent or destroyed.
// The engine catches it around every hook, handler and routine step and logs it.
class MissingObjectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CloneContext;

// Type-erased part of a weak handle. While an object tree is being cloned, every handle that is
// copied registers itself so that references into the cloned tree can be redirected afterwards.
class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(std::weak_ptr<Object> target) : target_(std::move(target)) {}
  HandleBase(const HandleBase& other);
  HandleBase(HandleBase&& other) noexcept;
  HandleBase& operator=(const HandleBase& other);
  HandleBase& operator=(HandleBase&& other) noexcept;
  ~HandleBase();

  // The target when it exists and has not been destroyed, otherwise null.
  Object* RawGet() const {
    auto locked = target_.lock();
    if (!locked || locked->IsDestroyed())
      return nullptr;
    return locked.get();
  }
  void Reset() { target_.reset(); }

 protected:
  friend class CloneContext;
  void Track();
  void Untrack();
  std::weak_ptr<Object> target_;
  // The clone in progress that lists this handle (0: none).
  std::uint64_t trackedBy_ = 0;
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : HandleBase(MakeWeak(target)) {}
  Handle(T& target) : HandleBase(MakeWeak(&target)) {}
  Handle(const std::shared_ptr<T>& target) : HandleBase(std::weak_ptr<Object>(target)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : HandleBase(other) {}

  T* Get() const { return static_cast<T*>(RawGet()); }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  explicit operator bool() const { return Get() != nullptr; }

  // A handle to the same target, with a type checked at run time (empty when it does not fit).
  template <class U>
  Handle<U> As() const {
    return Handle<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T& Checked() const {
    T* p = Get();
    if (!p)
      throw MissingObjectError("the object behind this handle is absent or destroyed");
    return *p;
  }
  static std::weak_ptr<Object> MakeWeak(T* target) {
    if (!target)
      return {};
    return static_cast<Object*>(target)->weak_from_this();
  }
};

}  // namespace kavo
