/*
 * Remembers, by path, how to repeat writes that failed. Report adds or removes a path, and
 * RetryDue and RetryAll run the stored functions, which are expected to call Report with the new
 * outcome. The shared state has no lock, so calls must not overlap across threads.
 */
#include "platform/pending_saves.h"

#include <utility>

namespace kavo {
namespace {

struct State {
  // One entry per path: a later failure replaces the earlier function.
  std::map<std::string, std::function<bool()>> retries;
  double lastRound = 0.0;
  bool memoryOnly = false;
  std::string reason;
};

State& Current() {
  static State state;
  return state;
}

}  // namespace

void PendingSaves::Report(const std::string& path, bool written, std::function<bool()> retry) {
  State& state = Current();
  if (written)
    state.retries.erase(path);
  else
    state.retries[path] = std::move(retry);
}

bool PendingSaves::IsPending(const std::string& path) {
  return Current().retries.count(path) != 0;
}

bool PendingSaves::Any() {
  return !Current().retries.empty();
}

std::vector<std::string> PendingSaves::Paths() {
  std::vector<std::string> out;
  for (const auto& [path, retry] : Current().retries)
    out.push_back(path);
  return out;
}

void PendingSaves::RetryDue(double realTime) {
  State& state = Current();
  if (state.memoryOnly || state.retries.empty()) {
    // Keeps the clock current while there is nothing to retry, so a new failure is not retried at
    // once after a long quiet time.
    state.lastRound = realTime;
    return;
  }
  if (realTime - state.lastRound < kRetrySeconds)
    return;
  state.lastRound = realTime;
  RunRetries();
}

bool PendingSaves::RetryAll() {
  // In memory-only mode nothing is tried, and the result just tells whether the list is empty.
  if (!Current().memoryOnly)
    RunRetries();
  return !Any();
}

void PendingSaves::RunRetries() {
  // A retry reports through Report and may change the map: work on a copy.
  const auto retries = Current().retries;
  // An earlier retry may have settled this path already, hence the second look at the live map.
  for (const auto& [path, retry] : retries)
    if (retry && IsPending(path))
      retry();
}

void PendingSaves::SetMemoryOnly(bool memoryOnly, std::string reason) {
  State& state = Current();
  state.memoryOnly = memoryOnly;
  state.reason = memoryOnly ? std::move(reason) : std::string();
}

bool PendingSaves::MemoryOnly() {
  return Current().memoryOnly;
}

const std::string& PendingSaves::MemoryOnlyReason() {
  return Current().reason;
}

void PendingSaves::ResetForTests() {
  Current() = State{};
}

}  // namespace kavo
