#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace kavo::sim {

// Plays a queue of small steps, one decision per frame, through the input path a player uses:
// presses and releases of the pointer in screen pixels and typed text, written before the frame
// runs (a headless backend's input script). A step may add steps in front of the queue, so that
// what the player does next can depend on what the game shows now.
class DayDriver {
 public:
  enum class Result { Hold, Next };
  // What a step remembers between its frames.
  struct StepState {
    int phase = 0;
    double started = 0.0;
    glm::vec2 at{0.0f};
    int count = 0;
  };
  using StepFn = std::function<Result(StepState&)>;

  // Call at the start of every frame.
  void Step();
  bool Idle() const { return queue_.empty(); }

  void Add(std::string name, StepFn fn);
  // Runs right after the current step (in the order given when several are added by one step).
  void AddNext(std::string name, StepFn fn);
  // Drops every step; a step may call it while it runs (it then ends at once).
  void Clear();

  // Ready-made steps. Taps fail (a problem) when the object is missing or cannot be pressed;
  // TapIfShown skips an object that is hidden or not interactable.
  void Tap(const std::string& path);
  void TapIfShown(const std::string& path);
  void Wait(double seconds);
  void UntilShown(const std::string& path, double seconds, bool hidden = false);
  void Type(const std::string& text);
  void Submit();
  void Do(std::string name, std::function<void()> fn);

  // Builders of the same steps, to place with AddNext.
  static StepFn TapStep(const std::string& path, bool required);
  static StepFn WaitStep(double seconds);
  static StepFn UntilStep(const std::string& path, double seconds, bool hidden);

  // Problems met by steps ("tap 'X': why").
  // Hands over the problems met since the last call.
  std::vector<std::string> TakeProblems() { return std::exchange(problems_, {}); }
  static void Report(const std::string& problem);

  // True when the object exists, is shown and can be pressed.
  static bool CanTap(const std::string& path);
  static bool Shown(const std::string& path);

 private:
  struct Entry {
    std::string name;
    StepFn fn;
    StepState state;
    bool traced = false;
  };
  std::deque<Entry> queue_;
  std::deque<Entry> inserted_;
  // Queues emptied while one of their steps ran, kept until it returns.
  std::vector<std::deque<Entry>> cleared_;
  std::vector<std::string> problems_;
  static inline DayDriver* current_ = nullptr;
  // KAVO_SIM_TRACE=1 prints every step as it starts, with the game time, on standard error.
  bool trace_ = std::getenv("KAVO_SIM_TRACE") != nullptr;
  int settle_ = 1;
  int lastScene_ = -1;
};

}  // namespace kavo::sim
