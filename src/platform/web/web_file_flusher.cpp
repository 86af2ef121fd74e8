// The file flusher of a browser build. A save has written its file into the data folder when it
// returns, as on the desktop; here the folder lives in memory and the browser's storage holds
// the durable copy, so flushing is a write back to that storage, which the page runs without
// blocking the frame. There is no thread and nothing to wait for.
#include <algorithm>
#include <deque>
#include <string>

#include "platform/file_flusher.h"
#include "platform/web/web_storage.h"

namespace kavo {
namespace {

struct Flusher {
  std::deque<std::string> queue;
  std::function<void(const std::string&)> observer;
  bool paused = false;
};

Flusher& Instance() {
  static Flusher flusher;
  return flusher;
}

void Drain() {
  Flusher& f = Instance();
  if (f.paused || f.queue.empty())
    return;
  const std::deque<std::string> flushed = std::exchange(f.queue, {});
  WebStorage::RequestSync();
  if (f.observer)
    for (const std::string& path : flushed)
      f.observer(path);
}

}  // namespace

void FileFlusher::Enqueue(const std::string& path) {
  Flusher& f = Instance();
  if (std::find(f.queue.begin(), f.queue.end(), path) == f.queue.end())
    f.queue.push_back(path);
  Drain();
}

void FileFlusher::Wait() {
  Drain();
}

bool FileFlusher::HasFailures() {
  return WebStorage::SyncFailed();
}

void FileFlusher::PauseForTests(bool paused) {
  Instance().paused = paused;
  Drain();
}

std::vector<std::string> FileFlusher::QueuedForTests() {
  return {Instance().queue.begin(), Instance().queue.end()};
}

void FileFlusher::SetObserverForTests(std::function<void(const std::string& path)> observer) {
  Instance().observer = std::move(observer);
}

void FileFlusher::ResetForTests() {
  Instance().paused = false;
  Drain();
}

}  // namespace kavo
