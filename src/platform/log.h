#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavo {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// The engine's log. Lines are kept in a bounded buffer (the most recent ones) so that tests
// can read them back, written to the log file when one is open, and echoed to stderr unless the
// echo is turned off. Texts are UTF-8
// (the game logs Russian text and emoji) and are stored byte for byte. Safe to call from
// any thread.
class Log {
 public:
  static constexpr std::size_t kMaxEntries = 10000;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // A copy of the buffered lines, oldest first.
  static std::vector<LogEntry> Entries();
  static void Clear();
  // True when a buffered line of any level contains the fragment.
  static bool Contains(std::string_view fragment);
  // True when a buffered line of the given level contains the fragment.
  static bool Contains(LogLevel level, std::string_view fragment);
  static std::size_t Count(LogLevel level);

  // Echo to stderr as "[info] ...", "[warning] ...", "[error] ...". On by default.
  static void SetEcho(bool echo);
  static bool Echo();
  // Lines below this level are not echoed (they still go to the buffer and the file).
  static void SetEchoLevel(LogLevel lowest);

  // Every line also goes to this file, one "yyyy-MM-dd HH:mm:ss [level] text" line each, flushed
  // at once. When the file would grow past kMaxFileBytes it becomes "<name>.1<ext>" (replacing
  // the previous one) and a new file starts. False (and nothing changes) when it cannot be
  // opened. CloseFile stops writing it.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  // Only a regular file is written: a link, a pipe or a device at `path` is refused (so the log
  // never blocks the game nor writes anywhere else), and `problem` says why.
  static bool OpenFile(const std::string& path);
  static bool OpenFile(const std::string& path, std::string& problem);
  static void CloseFile();
  // "log.1.txt" for "log.txt".
  static std::string PreviousFilePath(const std::string& path);

  static std::string_view LevelName(LogLevel level);
};

}  // namespace kavo
