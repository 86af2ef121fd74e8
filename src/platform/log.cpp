/*
 * Keeps log lines in memory and passes each one on to an optional file and to stderr. One
 * process-wide LogState holds the queue, the echo settings and the open file, and a single mutex
 * guards it. Log::Write takes that lock once and does the buffer, the file and the echo in that
 * order, so concurrent callers' lines come out in the same order everywhere. Helpers ending in
 * Locked expect the caller to hold the mutex; it is not recursive, so they must not call anything
 * that logs.
 */
#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>

namespace kavo {

namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  bool echo = true;
  LogLevel echoLevel = LogLevel::Info;
  std::FILE* file = nullptr;
  std::string filePath;
  std::size_t fileBytes = 0;

  ~LogState() {
    if (file)
      std::fclose(file);
  }
};

// Built on first use, so a log call from another static object's constructor already finds it
// ready.
LogState& State() {
  static LogState state;
  return state;
}

// Gives levels an explicit order for the echo filter, independent of the enum's underlying values.
int Rank(LogLevel level) {
  return level == LogLevel::Info ? 0 : (level == LogLevel::Warning ? 1 : 2);
}

std::string Stamp() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct instead of the C library's shared one, which other threads
  // could overwrite.
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// Opens `path` for appending when it is a regular file of its own: a link is not followed, and
// a pipe or device is refused without waiting for a reader.
std::FILE* OpenForAppend(const std::string& path, std::string& problem) {
  // O_NONBLOCK makes opening a pipe without a reader fail at once, and O_CLOEXEC keeps the
  // descriptor out of programs the process executes.
  const int fd =
      ::open(path.c_str(),
             O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    // A link is not followed (ELOOP); a pipe without a reader is not waited for (ENXIO).
    problem = errno == ELOOP   ? "it is a link"
              : errno == ENXIO ? "it is not a regular file"
                               : std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  // A device, or a pipe that has a reader, can still open, so the type is checked here. Asking the
  // descriptor rather than the path means the file checked is the file written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "it is not a regular file";
    ::close(fd);
    return nullptr;
  }
  // Non-blocking mode was needed just for the open; ordinary writes follow.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0)
    (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    // On success the stream owns the descriptor; on failure it is still ours to close. The error
    // text is taken first because close may change errno.
    problem = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

// The current file becomes the previous one and a new file starts.
void RotateLocked(LogState& state) {
  // Needs an open file. A failed reopen leaves the pointer null, and later lines then skip the
  // file.
  std::fclose(state.file);
  state.file = nullptr;
  const std::string previous = Log::PreviousFilePath(state.filePath);
  std::rename(state.filePath.c_str(), previous.c_str());
  std::string problem;
  state.file = OpenForAppend(state.filePath, problem);
  state.fileBytes = 0;
}

void WriteFileLocked(LogState& state, LogLevel level, std::string_view text) {
  if (!state.file)
    return;
  std::string line = Stamp();
  line += " [";
  line += Log::LevelName(level);
  line += "] ";
  line += text;
  line += '\n';
  // With 1048500 bytes written, a 100-byte line would reach 1048600, past 1048576, so the file
  // rotates first. An empty file never rotates, so a line longer than the limit still gets written
  // whole.
  if (state.fileBytes > 0 && state.fileBytes + line.size() > Log::kMaxFileBytes) {
    RotateLocked(state);
    if (!state.file)
      return;
  }
  std::fwrite(line.data(), 1, line.size(), state.file);
  std::fflush(state.file);
  state.fileBytes += line.size();
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Dropping the oldest line before adding keeps the queue at kMaxEntries or fewer.
  if (state.entries.size() >= kMaxEntries) {
    state.entries.pop_front();
  }
  state.entries.push_back(LogEntry{level, std::string(text)});
  WriteFileLocked(state, level, text);
  if (state.echo && Rank(level) >= Rank(state.echoLevel)) {
    std::string_view name = LevelName(level);
    // A string_view need not end in a zero byte, so each length is passed as the precision.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
  }
}

std::vector<LogEntry> Log::Entries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return {state.entries.begin(), state.entries.end()};
}

void Log::Clear() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.entries.clear();
}

// Searches just the lines still buffered, not the file. An empty fragment matches as soon as one
// line is held.
bool Log::Contains(std::string_view fragment) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  for (const LogEntry& entry : state.entries) {
    if (entry.text.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  for (const LogEntry& entry : state.entries) {
    if (entry.level == level && entry.text.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::size_t Log::Count(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::size_t count = 0;
  for (const LogEntry& entry : state.entries) {
    if (entry.level == level) {
      ++count;
    }
  }
  return count;
}

void Log::SetEcho(bool echo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echo = echo;
}

bool Log::Echo() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return state.echo;
}

void Log::SetEchoLevel(LogLevel lowest) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echoLevel = lowest;
}

bool Log::OpenFile(const std::string& path) {
  std::string problem;
  return OpenFile(path, problem);
}

bool Log::OpenFile(const std::string& path, std::string& problem) {
  // The new file is opened before the old one is closed, so a failure leaves the current log
  // running.
  std::FILE* file = OpenForAppend(path, problem);
  if (!file)
    return false;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file)
    std::fclose(state.file);
  state.file = file;
  state.filePath = path;
  // Seeking to the end makes ftell give the existing length: reopening a 300000-byte log counts on
  // from 300000 towards the rotation limit.
  const long size = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : 0;
  state.fileBytes = size > 0 ? static_cast<std::size_t>(size) : 0;
  return true;
}

void Log::CloseFile() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.file)
    std::fclose(state.file);
  state.file = nullptr;
  state.filePath.clear();
  state.fileBytes = 0;
}

std::string Log::PreviousFilePath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot counts as an extension only inside the last path part and not as its first character:
  // "a.b/log" gives "a.b/log.1" and "logs/.trace" gives "logs/.trace.1".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
      dot == (slash == std::string::npos ? 0 : slash + 1))
    return path + ".1";
  return path.substr(0, dot) + ".1" + path.substr(dot);
}

std::string_view Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace kavo
