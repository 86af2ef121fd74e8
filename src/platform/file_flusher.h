#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kavo {

// Makes written files durable off the main thread. A save writes its temporary file and renames
// it into place on the calling thread, so every later read sees the new content and a killed
// process leaves the old or the new file; one background thread then flushes each file and its
// folder to stable storage (what survives a power loss), in the order the saves happened. A file
// queued again before its turn is flushed once, at its first place in the queue.
//
// A flush that fails is logged, counted as a failure (the game shows that progress could not
// be saved) and tried again a second later until it succeeds.
class FileFlusher {
 public:
  static constexpr double kRetrySeconds = 1.0;

  // Queues the file for flushing. Thread-safe.
  static void Enqueue(const std::string& path);
  // Blocks until every file queued so far has been flushed or has failed. Quit, scene changes
  // and the tools' end call it.
  static void Wait();
  // True while a flush has failed and has not succeeded since.
  static bool HasFailures();

  // Test seams: a paused flusher keeps its queue; the observer hears every file flushed, on
  // the flusher's thread.
  static void PauseForTests(bool paused);
  static std::vector<std::string> QueuedForTests();
  static void SetObserverForTests(std::function<void(const std::string& path)> observer);
  // Forgets failures and waits for an empty queue.
  static void ResetForTests();
};

}  // namespace kavo
