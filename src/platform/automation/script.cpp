/*
 * Turns the text of a play script into a list of commands and stops at the first line that does
 * not parse. Parse cuts the text into lines and hands each one with content to ParseLine, which
 * picks a branch by the first word. The reading helpers take values off the front of one shared
 * view, so the order of the calls is the order of the arguments on the line. A failed line yields
 * a reason without its place, and Parse puts the file name and line number in front. Key names and
 * the keys behind them come from a single table.
 */
#include "platform/automation/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string>

#include "platform/files.h"

namespace kavo {

namespace {

// The carriage return counts as a blank because Parse splits at '\n' only: in a file with "\r\n"
// line ends each line still carries the '\r' at its end.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

std::string_view SkipBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front()))
    s.remove_prefix(1);
  return s;
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && IsBlank(s.back()))
    s.remove_suffix(1);
  return s;
}

// Reads one word, or a text in double quotes with \" \\ \n \t escapes.
bool ReadToken(std::string_view& rest, std::string& out, std::string& error) {
  // `rest` moves past what was read, so calls can be chained. When the closing quote is missing it
  // still starts at the opening quote, which ReadPath uses to tell that case from a missing value.
  rest = SkipBlanks(rest);
  out.clear();
  if (rest.empty()) {
    error = "a value is missing";
    return false;
  }
  // A word without quotes runs to the next blank, and its backslashes and inner quotes stay as
  // they stand.
  if (rest.front() != '"') {
    std::size_t end = 0;
    while (end < rest.size() && !IsBlank(rest[end]))
      ++end;
    out = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
  }
  for (std::size_t i = 1; i < rest.size(); ++i) {
    char c = rest[i];
    if (c == '"') {
      rest.remove_prefix(i + 1);
      // Without this check "a"b would pass as two values, a and b.
      if (!rest.empty() && !IsBlank(rest.front())) {
        error = "a quoted text must be followed by a blank";
        return false;
      }
      return true;
    }
    if (c == '\\' && i + 1 < rest.size()) {
      char n = rest[++i];
      out += n == 'n' ? '\n' : n == 't' ? '\t' : n;
    } else {
      out += c;
    }
  }
  error = "a quoted text has no closing \"";
  return false;
}

// The rest of the line as one text: in quotes, or as it stands without the blanks around it.
bool ReadRest(std::string_view rest, std::string& out, std::string& error, bool allowEmpty) {
  rest = TrimEnd(SkipBlanks(rest));
  if (!rest.empty() && rest.front() == '"') {
    if (!ReadToken(rest, out, error))
      return false;
    if (!SkipBlanks(rest).empty()) {
      error = "unexpected '" + std::string(SkipBlanks(rest)) + "' after the quoted text";
      return false;
    }
    return true;
  }
  out = std::string(rest);
  if (out.empty() && !allowEmpty) {
    error = "a text is missing";
    return false;
  }
  return true;
}

// Rejects leftovers instead of ignoring them: `quit now` fails with "unexpected 'now' at the end
// of the line".
bool AtEnd(std::string_view rest, std::string& error) {
  rest = SkipBlanks(rest);
  if (rest.empty())
    return true;
  error = "unexpected '" + std::string(rest) + "' at the end of the line";
  return false;
}

// The whole token has to be used up, so "1.5x" fails because reading stops at the x. from_chars
// ignores the locale and takes no leading plus; it does accept "inf" and "nan", which the isfinite
// test turns away.
bool ToNumber(const std::string& token, double& out) {
  const char* end = token.data() + token.size();
  auto [ptr, ec] = std::from_chars(token.data(), end, out);
  return ec == std::errc() && ptr == end && !token.empty() && std::isfinite(out);
}

bool ReadNumber(std::string_view& rest, const char* what, double& out, std::string& error) {
  std::string token;
  if (!ReadToken(rest, token, error)) {
    error = std::string(what) + " is missing";
    return false;
  }
  if (!ToNumber(token, out)) {
    error = std::string(what) + " must be a number, not '" + token + "'";
    return false;
  }
  return true;
}

// A duration of 0 to `most` seconds: no line may keep a run going for ever.
bool ReadSeconds(std::string_view& rest, const char* what, double most, double& out,
                 std::string& error) {
  if (!ReadNumber(rest, what, out, error))
    return false;
  if (out < 0.0) {
    error = std::string(what) + " must not be negative";
    return false;
  }
  if (out > most) {
    // A stream prints 3600 as "3600", where std::to_string would give "3600.000000".
    std::ostringstream limit;
    limit << most;
    error = std::string(what) + " must be at most " + limit.str() + " seconds";
    return false;
  }
  return true;
}

bool ReadPath(std::string_view& rest, std::string& out, std::string& error) {
  if (!ReadToken(rest, out, error)) {
    // Only a missing value leaves both the output and the rest of the line empty. After a bad
    // quoted text something is still left in `rest`, so ReadToken's more exact reason is kept.
    if (out.empty() && SkipBlanks(rest).empty())
      error = "PATH is missing";
    return false;
  }
  // A pair of quotes with nothing between them is a valid token, so the empty path needs a test of
  // its own.
  if (out.empty()) {
    error = "PATH is empty";
    return false;
  }
  return true;
}

// Gives 0 to 99, or -1 when either place is past the end or not a digit. The length test comes
// first so that the indexing stays within the text.
int TwoDigits(std::string_view s, std::size_t at) {
  if (at + 2 > s.size() || s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9')
    return -1;
  return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

// yyyy-MM-ddTHH:mm:ss, then nothing (local time), Z, or ±HH:MM.
bool ParseTime(const std::string& s, DateTime& when, std::optional<int>& utcOffsetMinutes,
               std::string& error) {
  // Set up front so that the plain `return false` lines below carry it. It stays filled on success
  // too, so callers must go by the return value.
  error = "takes a time like 2026-05-01T10:00:00, not '" + s + "'";
  // The length is tested before the fixed positions are read; the seconds at 17 and 18 need 19
  // characters. A blank may replace the T, but in a script only inside quotes, since ReadToken
  // ends a bare word at a blank.
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') ||
      s[13] != ':' || s[16] != ':')
    return false;
  int year = 0;
  for (int i = 0; i < 4; ++i) {
    if (s[static_cast<std::size_t>(i)] < '0' || s[static_cast<std::size_t>(i)] > '9')
      return false;
    year = year * 10 + (s[static_cast<std::size_t>(i)] - '0');
  }
  const int month = TwoDigits(s, 5), day = TwoDigits(s, 8), hour = TwoDigits(s, 11),
            minute = TwoDigits(s, 14), second = TwoDigits(s, 17);
  if (month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
    return false;
  const std::string_view zone = std::string_view(s).substr(19);
  utcOffsetMinutes.reset();
  if (zone == "Z") {
    utcOffsetMinutes = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    // The offset may reach 14 hours either way: "+14:30" is 870 minutes, above 840, and fails.
    // "-05:30" gives -(5 * 60 + 30) = -330.
    const int h = TwoDigits(zone, 1), m = TwoDigits(zone, 4);
    if (h < 0 || m < 0 || h > 14 || m > 59 || h * 60 + m > 14 * 60)
      return false;
    utcOffsetMinutes = (zone[0] == '-' ? -1 : 1) * (h * 60 + m);
  } else if (!zone.empty()) {
    return false;
  }
  // The digit tests above let a month of 13 through, so this call decides whether the date exists.
  // The fields go in as local time even when an offset was given; the offset travels separately in
  // `utcOffsetMinutes`.
  if (!DateTime::TryMake(year, month, day, hour, minute, second, 0, DateTimeKind::Local, when)) {
    error = "'" + s + "' is no date and time that exists";
    return false;
  }
  return true;
}

// 1d, 3h, -1d, 30m, 90s, 1.5h: days go to `days` (local days, by the zone's rules), the rest
// to `seconds`.
bool ParseClockShift(const std::string& s, double& seconds, double& days, std::string& error) {
  error = "clock ADD takes a shift like 1d, 3h, -1d, 30m or 90s, not '" + s + "'";
  if (s.size() < 2)
    return false;
  double unit = 0.0;
  switch (s.back()) {
    case 'd':
      unit = 86400.0;
      break;
    case 'h':
      unit = 3600.0;
      break;
    case 'm':
      unit = 60.0;
      break;
    case 's':
      unit = 1.0;
      break;
    default:
      return false;
  }
  double amount = 0.0;
  std::string number = s.substr(0, s.size() - 1);
  // from_chars refuses a leading plus, so one is dropped here and "+3h" reads like "3h".
  if (!number.empty() && number.front() == '+')
    number.erase(0, 1);
  // The limit is 3650 days in either direction, whatever the unit: 87600h is 315360000 seconds,
  // exactly the limit, and passes, while 87601h fails.
  if (!ToNumber(number, amount) || std::fabs(amount) * unit > 3650.0 * 86400.0)
    return false;
  // Only one of the two outputs is written and the other keeps the caller's value. "-1d" sets days
  // to -1; "1.5h" sets seconds to 1.5 * 3600 = 5400.
  if (s.back() == 'd')
    days = amount;
  else
    seconds = amount * unit;
  return true;
}

std::string Lower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z')
      ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

// Command words must be in lower case as spelled here. On failure `c` may be half filled, and
// Parse then drops it.
bool ParseLine(std::string_view line, ScriptCommand& c, std::string& error) {
  using Op = ScriptCommand::Op;
  std::string word;
  std::string_view rest = line;
  if (!ReadToken(rest, word, error))
    return false;
  if (word == "tap") {
    c.op = Op::Tap;
    // Looks at the first value through a copy, so `rest` still starts before it and either branch
    // can read it again. Once that value is a number, Y is required: `tap 12` fails with "Y is
    // missing", while `tap 12/Row` is taken as a path.
    std::string_view probe = rest;
    std::string first, second;
    double x = 0, y = 0;
    if (ReadToken(probe, first, error) && ToNumber(first, x)) {
      if (!ReadNumber(rest, "X", x, error) || !ReadNumber(rest, "Y", y, error))
        return false;
      c.point = glm::vec2(static_cast<float>(x), static_cast<float>(y));
      return AtEnd(rest, error);
    }
    return ReadPath(rest, c.path, error) && AtEnd(rest, error);
  }
  if (word == "drag") {
    c.op = Op::Drag;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Only the form of the numbers is checked here. Whether the points lie on the screen depends
    // on its size at run time, so the runner tests that.
    if (!ReadNumber(rest, "X1", x1, error) || !ReadNumber(rest, "Y1", y1, error) ||
        !ReadNumber(rest, "X2", x2, error) || !ReadNumber(rest, "Y2", y2, error) ||
        !ReadSeconds(rest, "SECONDS", Script::kMaxDragSeconds, c.seconds, error))
      return false;
    c.point = glm::vec2(static_cast<float>(x1), static_cast<float>(y1));
    c.to = glm::vec2(static_cast<float>(x2), static_cast<float>(y2));
    return AtEnd(rest, error);
  }
  if (word == "type") {
    c.op = Op::Type;
    // The text may hold blanks without quotes: `type hello world` types both words. Escapes such
    // as \n work only inside quotes.
    return ReadRest(rest, c.text, error, false);
  }
  if (word == "key") {
    c.op = Op::Key;
    std::string name;
    if (!ReadToken(rest, name, error)) {
      error = "NAME is missing";
      return false;
    }
    const auto& names = Script::KeyNames();
    // The name is lowered first, so `key ESC` works. The table's own spelling is what gets stored,
    // and the runner compares against lower-case names.
    auto it = std::find(names.begin(), names.end(), Lower(name));
    if (it == names.end()) {
      error = "unknown key '" + name + "' (known:";
      // Skips the one-letter names, which the closing words sum up as "a to z".
      for (const auto& n : names)
        if (n.size() > 1)
          error += " " + n;
      error += " and the letters a to z)";
      return false;
    }
    c.text = *it;
    return AtEnd(rest, error);
  }
  if (word == "wait") {
    c.op = Op::Wait;
    return ReadSeconds(rest, "SECONDS", Script::kMaxWaitSeconds, c.seconds, error) &&
           AtEnd(rest, error);
  }
  if (word == "frames") {
    c.op = Op::Frames;
    std::string token;
    if (!ReadToken(rest, token, error)) {
      error = "N is missing";
      return false;
    }
    // Parsing into an unsigned type refuses "-1", a number too large for it comes back as an error
    // in `ec`, and "1.5" stops at the dot before the end of the token.
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), c.frames);
    if (ec != std::errc() || ptr != token.data() + token.size() || c.frames == 0 ||
        c.frames > 100'000'000) {
      error = "frames takes a whole number from 1 to 100000000, not '" + token + "'";
      return false;
    }
    return AtEnd(rest, error);
  }
  if (word == "until") {
    c.op = Op::Until;
    std::string state;
    if (!ReadPath(rest, c.path, error))
      return false;
    // A path with blanks has to be quoted, or its second word would be read as the state here.
    if (!ReadToken(rest, state, error) || (state != "visible" && state != "hidden")) {
      error = "until takes PATH visible [TIMEOUT] or PATH hidden [TIMEOUT]";
      return false;
    }
    c.hidden = state == "hidden";
    // The default goes in first and a given TIMEOUT overwrites it. ReadSeconds treats a missing
    // value as an error, so it is called only when something is left on the line.
    c.seconds = Script::kDefaultUntilSeconds;
    if (!SkipBlanks(rest).empty() &&
        !ReadSeconds(rest, "TIMEOUT", Script::kMaxUntilSeconds, c.seconds, error))
      return false;
    return AtEnd(rest, error);
  }
  if (word == "clock") {
    std::string mode, value;
    if (!ReadToken(rest, mode, error) || !ReadToken(rest, value, error)) {
      error = "clock takes SET TIME or ADD SHIFT";
      return false;
    }
    if (mode == "SET" || mode == "set") {
      c.op = Op::ClockSet;
      if (!ParseTime(value, c.when, c.utcOffsetMinutes, error)) {
        // The reason from ParseTime has no subject, so the command name in front completes the
        // sentence.
        error = "clock SET " + error;
        return false;
      }
      return AtEnd(rest, error);
    }
    if (mode == "ADD" || mode == "add") {
      c.op = Op::ClockAdd;
      return ParseClockShift(value, c.seconds, c.days, error) && AtEnd(rest, error);
    }
    error = "clock takes SET TIME or ADD SHIFT, not '" + mode + "'";
    return false;
  }
  if (word == "screenshot") {
    c.op = Op::Screenshot;
    return ReadRest(rest, c.text, error, false);
  }
  if (word == "expect-text") {
    c.op = Op::ExpectText;
    // An empty text is allowed, so a line that ends after PATH expects the object to show an empty
    // text.
    return ReadPath(rest, c.path, error) && ReadRest(rest, c.text, error, true);
  }
  if (word == "expect-visible" || word == "expect-hidden") {
    c.op = word == "expect-visible" ? Op::ExpectVisible : Op::ExpectHidden;
    return ReadPath(rest, c.path, error) && AtEnd(rest, error);
  }
  if (word == "log") {
    c.op = Op::Log;
    return ReadRest(rest, c.text, error, true);
  }
  if (word == "quit") {
    c.op = Op::Quit;
    return AtEnd(rest, error);
  }
  error = "unknown command '" + word + "'";
  return false;
}

}  // namespace

namespace {

struct KeyName {
  const char* name;
  std::optional<Key> key;  // none: a key of the focused input field only
};

// Built once, on the first call. Several names may share a key, as enter and return do, and the
// order here is the order in which the "unknown key" message lists them.
const std::vector<KeyName>& KeyTable() {
  static const std::vector<KeyName> table = [] {
    std::vector<KeyName> t = {
        {"backspace", std::nullopt},
        {"delete", std::nullopt},
        {"home", std::nullopt},
        {"end", std::nullopt},
        {"enter", Key::Enter},
        {"return", Key::Enter},
        {"esc", Key::Escape},
        {"escape", Key::Escape},
        {"space", Key::Space},
        {"f11", Key::F11},
        {"left", Key::Left},
        {"right", Key::Right},
        {"up", Key::Up},
        {"down", Key::Down},
    };
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                    "s", "t", "u", "v", "w", "x", "y", "z"};
    // Relies on the letters A to Z having consecutive values in Key: "c" is i = 2 and becomes
    // Key::A + 2.
    for (int i = 0; i < 26; ++i)
      t.push_back({letters[i], static_cast<Key>(static_cast<int>(Key::A) + i)});
    return t;
  }();
  return table;
}

}  // namespace

// Copied from the table, so a name the parser accepts is also one GameKey can look up.
const std::vector<std::string>& Script::KeyNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const KeyName& k : KeyTable())
      n.push_back(k.name);
    return n;
  }();
  return names;
}

// An empty result means either an unknown name or a key of the input field only. For parsed
// commands it can only be the latter, since ParseLine refuses unknown names.
std::optional<Key> Script::GameKey(const std::string& name) {
  for (const KeyName& k : KeyTable())
    if (name == k.name)
      return k.key;
  return std::nullopt;
}

bool Script::ParseClockTime(const std::string& text, DateTime& local,
                            std::optional<int>& utcOffsetMinutes, std::string& error) {
  return ParseTime(text, local, utcOffsetMinutes, error);
}

bool Script::Parse(std::string_view text, const std::string& fileName, Script& out,
                   std::string& error) {
  // Starts from an empty script, so nothing of an earlier one remains. After a failure `out` holds
  // the commands before the bad line.
  out = Script{};
  out.fileName_ = fileName;
  int lineNumber = 0;
  std::size_t start = 0;
  // With `<=` a text that ends in '\n' gives one more, empty line, which is skipped as blank. The
  // loop still ends, because `start` becomes size + 1 after the last line. An empty text parses as
  // a script without commands.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
      line.remove_prefix(3);  // a byte-order mark
    std::string_view content = SkipBlanks(line);
    // A '#' marks a comment only as the first character after the blanks; further on it belongs to
    // the arguments, so `quit # done` fails.
    if (content.empty() || content.front() == '#')
      continue;
    // A zero byte would cut a text short wherever it is passed on as a C string, as the runner
    // does when it prints a `log` line.
    if (content.find('\0') != std::string_view::npos) {
      error = fileName + ":" + std::to_string(lineNumber) + ": the line holds a zero byte";
      return false;
    }
    ScriptCommand command;
    command.line = lineNumber;
    std::string why;
    if (!ParseLine(content, command, why)) {
      error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
      return false;
    }
    out.commands_.push_back(std::move(command));
  }
  return true;
}

// When the file cannot be read, `out` is left as it was; Parse, by contrast, resets it first.
bool Script::Load(const std::string& path, Script& out, std::string& error) {
  std::string text;
  std::string problem;
  if (!Files::ReadAllText(path, text, problem)) {
    error = path + ": the script cannot be read (" + problem + ")";
    return false;
  }
  return Parse(text, path, out, error);
}

}  // namespace kavo
