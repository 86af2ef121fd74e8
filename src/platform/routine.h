#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kavo {

using RoutineId = std::uint64_t;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Condition };

// A frame routine: a coroutine that runs across frames. Start it on a component with
// Component::StartRoutine; it runs at once up to its first wait.
//
//   Routine Spawn() {
//     for (int i = 0; i < 10; ++i) { SpawnOne(i); co_await WaitSeconds(0.05f); }
//   }
class Routine {
 public:
  struct promise_type {
    WaitKind waitKind = WaitKind::None;
    double waitUntil = 0.0;
    std::function<bool()> condition;
    std::coroutine_handle<promise_type> child;  // nested routine being awaited
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine from another one runs it at once and resumes the caller when it ends.
  struct Awaiter;
  Awaiter operator co_await() &&;

  // Resumes the innermost routine of the chain once; returns false when the chain has ended.
  // Errors thrown inside are rethrown to the caller (after the chain has been marked ended).
  static bool Step(Handle root, double gameTime, double realTime);
  // Runs a fresh routine up to its first wait.
  static bool Begin(Handle root, double gameTime, double realTime);
  // What the innermost routine of the chain waits for; `until` gets the moment of a timed wait
  // (game or real seconds since the start).
  static WaitKind PendingWait(Handle root, double& until);

 private:
  void Reset() {
    if (handle_)
      handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::Awaiter {
  Routine inner;
  bool await_ready() { return inner.Done(); }
  bool await_suspend(Handle parent);
  void await_resume() {}
};
inline Routine::Awaiter Routine::operator co_await() && {
  return Awaiter{std::move(*this)};
}

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::NextFrame;
  }
  void await_resume() const noexcept {}
};

// Waits until game time reaches an absolute moment; always suspends for at least one frame.
struct WaitUntilGameTime {
  double moment;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().waitKind = WaitKind::GameSeconds;
    h.promise().waitUntil = moment;
  }
  void await_resume() const noexcept {}
};

// Waits until the condition holds; it is tested once per frame.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition && condition(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().waitKind = WaitKind::Condition;
    h.promise().condition = condition;
  }
  void await_resume() const noexcept {}
};

}  // namespace kavo
