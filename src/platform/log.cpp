#include "platform/log.h"

#include <cstdio>
#include <deque>
#include <mutex>

namespace kavo {

namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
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
  if (state.entries.size() >= kMaxEntries) {
    state.entries.pop_front();
  }
  state.entries.push_back(LogEntry{level, std::string(text)});
  if (state.echo) {
    std::string_view name = LevelName(level);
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
