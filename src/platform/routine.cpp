/*
 * Drives chains of nested coroutines one step at a time. A routine that awaits another stores the
 * child's handle in its promise, so the root leads to the innermost routine, whose wait is the one
 * that counts. Step follows that chain, asks Due whether the wait is over and resumes through
 * ResumeOnce. The wait types write their kind and deadline into the promise as they suspend.
 */
#include "platform/routine.h"

#include "platform/time.h"

namespace kavo {

namespace {

bool Due(Routine::promise_type& p, double gameTime, double realTime) {
  switch (p.waitKind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::GameSeconds:
      return gameTime >= p.waitUntil;
    case WaitKind::RealSeconds:
      return realTime >= p.waitUntil;
    case WaitKind::Condition:
      return !p.condition || p.condition();
  }
  return true;
}

void ResumeOnce(Routine::Handle h) {
  // Cleared before the resume, because the next co_await writes its new wait during it.
  h.promise().waitKind = WaitKind::None;
  h.promise().condition = nullptr;
  h.resume();
  if (h.promise().error) {
    auto error = h.promise().error;
    h.promise().error = nullptr;
    std::rethrow_exception(error);
  }
}

}  // namespace

bool Routine::Awaiter::await_suspend(Handle parent) {
  Handle child = inner.handle_;  // still owned by `inner`
  // The child runs now, up to its first wait.
  ResumeOnce(child);
  if (child.done())
    return false;  // finished at once: the caller goes on
  parent.promise().child = child;
  parent.promise().waitKind = WaitKind::None;
  return true;
}

bool Routine::Begin(Handle root, double, double) {
  ResumeOnce(root);
  return !root.done();
}

bool Routine::Step(Handle root, double gameTime, double realTime) {
  if (!root || root.done())
    return false;
  // Find the innermost routine of the chain.
  Handle chain[64];
  int depth = 0;
  Handle h = root;
  while (h && depth < 64) {
    chain[depth++] = h;
    Handle child = h.promise().child;
    if (!child || child.done())
      break;
    h = child;
  }
  Handle inner = chain[depth - 1];
  if (inner.promise().child && inner.promise().child.done())
    inner.promise().child = {};
  if (!Due(inner.promise(), gameTime, realTime))
    return true;
  ResumeOnce(inner);
  // When the innermost routine ends, its callers go on in the same frame.
  for (int i = depth - 1; i > 0 && chain[i].done(); --i) {
    // Cleared first: resuming the caller destroys the awaiter and with it the finished child, and
    // may store a new child here.
    chain[i - 1].promise().child = {};
    ResumeOnce(chain[i - 1]);
  }
  return !root.done();
}

WaitKind Routine::PendingWait(Handle root, double& until) {
  until = 0.0;
  if (!root || root.done())
    return WaitKind::None;
  Handle h = root;
  for (int depth = 0; depth < 64; ++depth) {
    Handle child = h.promise().child;
    if (!child || child.done())
      break;
    h = child;
  }
  // A deadline for the two timed kinds; for the others it is 0 or left over from an earlier wait.
  until = h.promise().waitUntil;
  return h.promise().waitKind;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
  h.promise().waitKind = WaitKind::GameSeconds;
  // Suspended at 10 s, a wait of 0.5 s is due from the first Step whose gameTime is at least 10.5.
  h.promise().waitUntil = Time::TimeSinceStartExact() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  h.promise().waitKind = WaitKind::RealSeconds;
  h.promise().waitUntil = Time::RealTimeSinceStartExact() + seconds;
}

}  // namespace kavo
