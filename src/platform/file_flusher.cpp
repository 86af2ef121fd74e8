/*
 * Syncs written files to disk on a background thread, so that callers only queue a path and go on.
 * One shared flusher, made on first use, owns the queue, the failed paths and the thread, which
 * starts with the first path queued. The thread takes paths in order and puts failed ones back in
 * the queue when their retry falls due. One mutex guards this state; one condition wakes the
 * thread, the other tells waiters that the queue is empty.
 */
#include "platform/file_flusher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files.h"
#include "platform/log.h"

namespace kavo {
namespace {

using Clock = std::chrono::steady_clock;

// "a.txt" gives ".", "/a.txt" gives "/" and "saves/a.txt" gives "saves".
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// fsync of the file and then of its folder; a file deleted since it was queued needs nothing.
bool FlushOne(const std::string& path, std::string& reason) {
  if (const int injected = Files::TakeFaultForTests(FileStep::Flush)) {
    reason = std::strerror(injected);
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT)
      return true;
    reason = std::strerror(errno);
    return false;
  }
  // EINVAL means that this kind of file cannot be synced, so it counts as done instead of being
  // retried for ever.
  const bool fileOk = ::fsync(fd) == 0 || errno == EINVAL;
  // Saved now because close may change errno.
  const int fileError = errno;
  ::close(fd);
  if (!fileOk) {
    reason = std::strerror(fileError);
    return false;
  }
  // A new file's name is stored in its folder, which the file's own fsync need not cover.
  const int dirFd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0)
    return true;  // the file itself is durable; a folder we cannot open is not ours to flush
  const bool dirOk = ::fsync(dirFd) == 0 || errno == EINVAL;
  const int dirError = errno;
  ::close(dirFd);
  if (!dirOk) {
    reason = "folder: " + std::string(std::strerror(dirError));
    return false;
  }
  return true;
}

class Flusher {
 public:
  // The log is made first so that it outlives the flusher's last lines at exit.
  Flusher() { (void)Log::Echo(); }
  Flusher(const Flusher&) = delete;
  Flusher& operator=(const Flusher&) = delete;
  ~Flusher() {
    {
      std::unique_lock lock(mutex_);
      // A paused thread told to stop would leave with paths still queued, so the pause is lifted
      // first.
      paused_ = false;
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
      thread_.join();
  }

  void Enqueue(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      StartLocked();
      // A path already waiting is not queued twice. One being flushed has left the queue, so a
      // write made meanwhile gets a flush of its own.
      if (std::find(queue_.begin(), queue_.end(), path) == queue_.end())
        queue_.push_back(path);
    }
    wake_.notify_all();
  }

  void Wait() {
    std::unique_lock lock(mutex_);
    if (paused_)
      return;  // a paused flusher (tests) cannot drain
    // busy_ covers the path taken off the queue but still being synced. Failed paths awaiting a
    // retry are not waited for; HasFailures reports them.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

  bool HasFailures() {
    std::lock_guard lock(mutex_);
    return !failed_.empty();
  }

  void Pause(bool paused) {
    {
      std::lock_guard lock(mutex_);
      paused_ = paused;
    }
    wake_.notify_all();
  }

  std::vector<std::string> Queued() {
    std::lock_guard lock(mutex_);
    return {queue_.begin(), queue_.end()};
  }

  void SetObserver(std::function<void(const std::string&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
  }

  void Reset() {
    // Wait returns at once while paused, so the pause has to end first.
    Pause(false);
    Wait();
    std::lock_guard lock(mutex_);
    failed_.clear();
  }

 private:
  void StartLocked() {
    if (!thread_.joinable())
      thread_ = std::thread([this] { Run(); });
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto ready = [this] { return (!queue_.empty() && !paused_) || stopping_; };
      // With failures pending, the wait also ends at retryAt_, though new paths are still handled
      // before then. Stopping turns retries off, so they cannot hold up the exit.
      if (failed_.empty() || stopping_) {
        wake_.wait(lock, ready);
      } else if (!wake_.wait_until(lock, retryAt_, ready)) {
        // Time to try the failed files again.
        for (const std::string& path : failed_)
          if (std::find(queue_.begin(), queue_.end(), path) == queue_.end())
            queue_.push_back(path);
        retryAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(FileFlusher::kRetrySeconds));
        continue;
      }
      // Since the destructor lifts the pause, stopping ends the loop only once the queue is empty:
      // each queued path still gets an attempt.
      if (queue_.empty() || paused_) {
        if (stopping_)
          break;
        continue;
      }
      const std::string path = queue_.front();
      queue_.pop_front();
      busy_ = true;
      // The lock is released during the sync, so callers can queue more while the disk works.
      lock.unlock();
      std::string reason;
      const bool ok = FlushOne(path, reason);
      if (!ok)
        Log::Warning("Files: flushing '" + path + "' to disk failed: " + reason +
                     "; trying again in a second");
      lock.lock();
      busy_ = false;
      if (ok) {
        failed_.erase(path);
      } else if (failed_.insert(path).second && failed_.size() == 1) {
        // Only the first failure sets the time; paths that fail later share it, so they cannot
        // keep pushing the retry back.
        retryAt_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(FileFlusher::kRetrySeconds));
      }
      if (ok && observer_) {
        // Copied under the lock and called without it, so an observer that queues a path does not
        // block on the mutex.
        auto observer = observer_;
        lock.unlock();
        observer(path);
        lock.lock();
      }
      if (queue_.empty())
        idle_.notify_all();
    }
    idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::string> queue_;
  std::set<std::string> failed_;
  Clock::time_point retryAt_{};
  std::function<void(const std::string&)> observer_;
  bool busy_ = false;
  bool paused_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

Flusher& Instance() {
  static Flusher flusher;
  return flusher;
}

}  // namespace

void FileFlusher::Enqueue(const std::string& path) {
  Instance().Enqueue(path);
}

void FileFlusher::Wait() {
  Instance().Wait();
}

bool FileFlusher::HasFailures() {
  return Instance().HasFailures();
}

void FileFlusher::PauseForTests(bool paused) {
  Instance().Pause(paused);
}

std::vector<std::string> FileFlusher::QueuedForTests() {
  return Instance().Queued();
}

void FileFlusher::SetObserverForTests(std::function<void(const std::string& path)> observer) {
  Instance().SetObserver(std::move(observer));
}

void FileFlusher::ResetForTests() {
  Instance().Reset();
}

}  // namespace kavo
