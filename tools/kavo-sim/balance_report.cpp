/*
 * Turns the day rows of a run into a CSV table, a picture and short texts, and reads the table
 * back. One field visitor drives the header, the writer and the parser, so the three agree on
 * column names and order. WriteBalanceReport checks its input and the folder before it writes the
 * table and then the plot. The searches for completion and share return the first matching row, so
 * rows must be in day order.
 */
#include "balance_report.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <system_error>

#include "balance_plot.h"
#include "platform/files.h"

namespace kavo::sim {

namespace {

// Every field of a day with its column name, in the file's column order.
template <class Day, class F>
void VisitFields(Day& d, F&& f) {
  // This order is the file format: moving, adding or renaming an entry changes the header, and
  // ParseDaysCsv then refuses tables written before. Day deduces as const when writing and as
  // non-const when parsing.
  f("day", d.day);
  f("coins", d.coins);
  f("packs", d.packs);
  f("pieces", d.pieces);
  f("level", d.level);
  f("exp", d.exp);
  f("sets_unlocked", d.setsUnlocked);
  f("sets_complete", d.setsComplete);
  f("sets_total", d.setsTotal);
  f("quests_claimed", d.questsClaimed);
  f("calendar_week", d.calendarWeek);
  f("calendar_day", d.calendarDay);
  f("problems", d.problems);
  f("minutes_played", d.minutesPlayed);
  f("bricks_placed", d.bricksPlaced);
  f("packs_opened", d.packsOpened);
  f("ads_watched", d.adsWatched);
  f("kills", d.kills);
  f("in_reach", d.inReach);
  f("shop_three_days", d.shopThreeDays);
}

std::string HeaderRow() {
  std::string row;
  SimDay sample;
  VisitFields(sample, [&row](const char* name, auto&) {
    if (!row.empty())
      row += ',';
    row += name;
  });
  return row;
}

// to_chars never looks at the locale: '.' is always the decimal point.
template <class T>
void AppendNumber(std::string& out, T value) {
  // Without a precision, to_chars writes the shortest text that reads back as the same double, so
  // 0.1 stays 0.1. 64 characters are ample for that and for a long long.
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

// The returned views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  // Extra blank lines at the end are dropped; one between rows stays, and ParseDaysCsv refuses it
  // at the first column.
  while (!lines.empty() && lines.back().empty())
    lines.pop_back();
  return lines;
}

}  // namespace

std::string DaysCsv(const std::vector<SimDay>& days) {
  std::string out = HeaderRow() + "\n";
  for (const SimDay& d : days) {
    bool first = true;
    VisitFields(d, [&](const char*, const auto& value) {
      if (!first)
        out += ',';
      first = false;
      AppendNumber(out, value);
    });
    out += '\n';
  }
  return out;
}

bool ParseDaysCsv(const std::string& text, std::vector<SimDay>& days, std::string& error) {
  days.clear();
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty() || lines.front() != HeaderRow()) {
    error = "line 1: the header row should be " + HeaderRow();
    return false;
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view rest = lines[i];
    SimDay d;
    bool ok = true;
    std::string bad;
    VisitFields(d, [&](const char* name, auto& value) {
      // VisitFields cannot stop early, so after a bad cell the remaining calls do nothing and
      // `bad` keeps the name of the first failing column.
      if (!ok)
        return;
      const size_t comma = rest.find(',');
      const std::string_view cell = rest.substr(0, comma);
      const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
      // from_chars stops at the first character it cannot use; the end check is what refuses 12x,
      // or 1.5 in a whole-number column.
      if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size()) {
        ok = false;
        bad = name;
        return;
      }
      // Once the last cell is taken `rest` is empty, so a row short of columns fails on the next
      // field as an empty cell.
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    });
    if (ok && !rest.empty()) {
      ok = false;
      bad = "the end of the row (too many columns)";
    }
    if (!ok) {
      days.clear();
      error = "line " + std::to_string(i + 1) + ": " + bad + " is not a number";
      return false;
    }
    days.push_back(d);
  }
  return true;
}

std::optional<int> CollectionCompleteDay(const std::vector<SimDay>& days) {
  for (const SimDay& d : days)
    if (d.setsTotal > 0 && d.setsComplete >= d.setsTotal)
      return d.day;
  return std::nullopt;
}

// The tolerance absorbs rounding in the product: 0.8 of 35 sets asks for 28, even if the product
// comes out a hair above 28.
std::optional<int> ShareUnlockedDay(const std::vector<SimDay>& days, double share) {
  for (const SimDay& d : days)
    if (d.setsTotal > 0 && d.setsUnlocked >= share * d.setsTotal - 1e-9)
      return d.day;
  return std::nullopt;
}

int IdleDays(const std::vector<SimDay>& days) {
  int idle = 0;
  for (const SimDay& d : days) {
    // Counted before the completion test, so the completing day is included when it opened with
    // nothing in reach.
    if (d.inReach == 0)
      ++idle;
    if (d.setsTotal > 0 && d.setsComplete >= d.setsTotal)
      break;
  }
  return idle;
}

std::string SummaryTable(const std::vector<SimDay>& days, const ReportOptions& options) {
  auto coinsOn = [&days](int day) -> std::string {
    for (const SimDay& d : days)
      if (d.day == day)
        return std::to_string(d.coins);
    return "-";
  };
  long long packs = 0, ads = 0, kills = 0;
  for (const SimDay& d : days) {
    packs += d.packsOpened;
    ads += d.adsWatched;
    kills += d.kills;
  }
  const std::optional<int> complete = CollectionCompleteDay(days);
  char row[256];
  // The widths line up with the header text below. The strings behind c_str() are temporaries that
  // live until this full expression ends, so their pointers must not be kept beyond it.
  std::snprintf(row, sizeof row, "%7d %9s %8s %8s %8s %9d %6lld %5lld %6lld\n",
                options.minutesPerDay, complete ? std::to_string(*complete).c_str() : "-",
                coinsOn(7).c_str(), coinsOn(30).c_str(), coinsOn(60).c_str(), IdleDays(days), packs,
                ads, kills);
  return std::string(
             "minutes  complete  coins@7 coins@30 coins@60 idle_days  packs   ads  kills\n") +
         row;
}

std::string CollectionCompleteText(const std::vector<SimDay>& days, const ReportOptions& options) {
  if (const std::optional<int> day = CollectionCompleteDay(days))
    return "collection complete on day " + std::to_string(*day);
  // A run asked for 90 days that stopped after 40 still reads "not within 90 days".
  const int asked = options.days > 0 ? options.days : static_cast<int>(days.size());
  return "not within " + std::to_string(asked) + (asked == 1 ? " day" : " days");
}

bool WriteBalanceReport(const std::string& dir, const std::vector<SimDay>& days,
                        const ReportOptions& options, std::string& error) {
  if (dir.empty()) {
    error = "No report folder was given";
    return false;
  }
  if (days.empty()) {
    error = "There are no simulated days to report";
    return false;
  }
  if (!Files::DirectoryExists(dir) && !Files::CreateDirectory(dir)) {
    error = "The report folder " + dir + " could not be created";
    return false;
  }
  std::string reason;
  if (!Files::CanWriteIn(dir, reason)) {
    error = "The report folder " + dir + " cannot be written: " + reason;
    return false;
  }
  const std::string csv = Files::Combine(dir, "days.csv");
  // The table is written before the plot is drawn, so days.csv stays in the folder when the
  // picture then fails.
  if (!Files::WriteAllText(csv, DaysCsv(days))) {
    error = "The day table " + csv + " could not be written";
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!DrawBalancePlot(days, options, png, error))
    return false;
  const std::string picture = Files::Combine(dir, "balance.png");
  if (!Files::WriteAllBytes(picture, png)) {
    error = "The plot " + picture + " could not be written";
    return false;
  }
  return true;
}

}  // namespace kavo::sim
